#ifndef TARDIVOX_CLIPBOARDFORMAT_H
#define TARDIVOX_CLIPBOARDFORMAT_H

#include <QString>

// MIME format under which audio travels on the system clipboard, also between instances.
inline QString clipboardMimeType()
{
    return QStringLiteral("trdvx");
}

#endif // TARDIVOX_CLIPBOARDFORMAT_H
