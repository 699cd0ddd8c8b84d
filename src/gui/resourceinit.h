#ifndef TARDIVOX_RESOURCEINIT_H
#define TARDIVOX_RESOURCEINIT_H

#include <QtGlobal>

// The icons are compiled into a static library, whose resource registration
// the linker would otherwise drop; every window that uses them calls this.
inline void initTardivoxResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done)
}

#endif // TARDIVOX_RESOURCEINIT_H
