/*
 * Keeps the default and current keys of each action, and converts them to and from saved text. The
 * static table seeds every KeyBindings object, and later lookups go by action name through
 * indexOf. Saved texts enter through applyTexts, which parses and stores them all and then takes
 * back changes that clash; changedTexts produces the same kind of map for saving. One test, clash,
 * decides every conflict, both between actions and with the reserved keys.
 */
#include "core/view/keybindings.h"

#include <QCoreApplication>

namespace {

// Each string becomes one alternative sequence for the action, not one step of a longer sequence.
// Portable text reads the same whatever the user's language.
KeyAction entry(const char *name, std::initializer_list<const char *> keys)
{
    KeyAction action{QLatin1String(name), {}};
    for (const char *key : keys)
        action.defaults.append(QKeySequence::fromString(QLatin1String(key), QKeySequence::PortableText));
    return action;
}

// The first of equal sequences stays in its place. Order matters, because changed keys are found
// by comparing whole lists with the defaults.
QList<QKeySequence> withoutRepeats(const QList<QKeySequence> &keys)
{
    QList<QKeySequence> kept;
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty() && !kept.contains(key))
            kept.append(key);
    }
    return kept;
}

} // namespace

// Built once, on the first call, so the returned reference stays valid. The names are also the
// keys of the saved texts: after a rename, a text saved under the old name is ignored. Defaults
// must not clash with each other or with reservedKeys, since applyTexts falls back on them.
const QVector<KeyAction> &KeyBindings::table()
{
    // Menu order.
    static const QVector<KeyAction> actions{
        entry("actionOpen", {"Ctrl+O"}),
        entry("actionOpenSubtitles", {"Ctrl+Shift+O"}),
        entry("actionOpenTranslation", {"Ctrl+Shift+T"}),
        entry("actionSaveSubtitles", {"Ctrl+Alt+Shift+S"}),
        entry("action_Save", {"Ctrl+Shift+S"}),
        entry("actionSaveLineAs", {"Ctrl+Alt+S"}),
        entry("action_Reset_Current", {"Ctrl+R"}),
        entry("action_View_File_Info", {"Ctrl+I"}),
        entry("actionLivePlayback", {"Ctrl+Shift+L"}),
        entry("actionQuit", {"Ctrl+Q"}),
        entry("action_Undo", {"Ctrl+Z"}),
        entry("action_Redo", {"Ctrl+Shift+Z"}),
        entry("action_Select_All", {"Ctrl+A"}),
        entry("action_Copy", {"Ctrl+C"}),
        entry("actionCopyLine", {"Ctrl+Shift+C"}),
        entry("action_Cut", {"Ctrl+X"}),
        entry("action_Paste", {"Ctrl+V"}),
        entry("action_Delete_Selection", {"Backspace", "Del"}),
        entry("action_Crop_to_Selection", {"Shift+Backspace"}),
        entry("actionSnapToBeats", {"Ctrl+B"}),
        entry("actionAddMarker", {"M"}),
        entry("actionPreviousMarker", {"Ctrl+Left"}),
        entry("actionNextMarker", {"Ctrl+Right"}),
        entry("actionSaveLoop", {"Ctrl+L"}),
        entry("actionPreviousLoop", {"Ctrl+["}),
        entry("actionNextLoop", {"Ctrl+]"}),
        // Qt's standard ZoomIn and ZoomOut keys (Ctrl++, Ctrl+-), and Ctrl+= for Ctrl++
        // without Shift. Written out: the standard keys need a running QGuiApplication.
        entry("actionZoomIn", {"Ctrl++", "Ctrl+="}),
        entry("actionZoomOut", {"Ctrl+-"}),
        entry("actionZoomFit", {"Ctrl+0"}),
        entry("actionZoomToSelection", {"Ctrl+9"}),
        entry("actionShowNoteStrip", {"F7"}),
        entry("actionShowTranscript", {"F8"}),
        entry("actionHideText", {"H"}),
        entry("actionRevealLine", {"R"}),
        entry("actionPlayPause", {"Space"}),
        entry("actionSkipToStart", {"Home"}),
        entry("actionSkipToEnd", {"End"}),
        entry("actionSlower1", {"-"}),
        entry("actionFaster1", {"="}),
        entry("actionSlower5", {"_"}),
        entry("actionFaster5", {"+"}),
        entry("actionPitchDown1", {","}),
        entry("actionPitchUp1", {"."}),
        entry("actionPitchDownTenth", {"<"}),
        entry("actionPitchUpTenth", {">"}),
        entry("actionPitchDownCent", {"Alt+,"}),
        entry("actionPitchUpCent", {"Alt+."}),
        entry("actionTuneToA440", {"T"}),
        entry("actionBack2s", {"B"}),
        entry("actionBack5s", {"Shift+B"}),
        entry("actionLoop", {"L"}),
        entry("actionLoopStart", {"["}),
        entry("actionLoopEnd", {"]"}),
        entry("actionPracticeLoop", {"P"}),
        entry("actionLoopPreviousBar", {"Alt+PgUp"}),
        entry("actionLoopNextBar", {"Alt+PgDown"}),
        entry("actionLoopLine", {"S"}),
        entry("actionPreviousLine", {"Alt+Up"}),
        entry("actionNextLine", {"Alt+Down"}),
        entry("actionPauseAfterEachLine", {"A"}),
        entry("actionFindSentences", {"F6"}),
        entry("actionMergeLines", {"Ctrl+J"}),
        entry("actionSplitLine", {"Ctrl+K"}),
        entry("actionShadowing", {"Ctrl+Shift+H"}),
        entry("actionProcessorPV", {"F2"}),
        entry("actionProcessorSOLA", {"F3"}),
        entry("actionFinerEngine", {"F4"}),
        entry("actionKeepFormants", {"K"}),
        entry("actionVolumeDown", {"Ctrl+Down"}),
        entry("actionVolumeUp", {"Ctrl+Up"}),
        entry("actionChannelsStereo", {"Ctrl+1"}),
        entry("actionChannelsLeft", {"Ctrl+2"}),
        entry("actionChannelsRight", {"Ctrl+3"}),
        entry("actionChannelsMono", {"Ctrl+4"}),
        entry("actionChannelsSwap", {"Ctrl+5"}),
        entry("actionSoundFilters", {"Ctrl+Shift+F"}),
        entry("actionRemoveCentre", {"C"}),
        entry("actionCentreOnly", {"Shift+C"}),
        entry("action_About", {"F1"}),
    };
    return actions;
}

// QT_TRANSLATE_NOOP only marks the texts for translation. They are stored in the source language
// and translated in reservedUse at each call, so this list may be built before a translator is
// installed.
const QVector<ReservedKey> &KeyBindings::reservedKeys()
{
    // The waveform's own keys.
    static const QVector<ReservedKey> keys{
        {QKeySequence(Qt::Key_Left), QT_TRANSLATE_NOOP("KeyBindings", "Move Cursor Left")},
        {QKeySequence(Qt::Key_Right), QT_TRANSLATE_NOOP("KeyBindings", "Move Cursor Right")},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), QT_TRANSLATE_NOOP("KeyBindings", "Move Selection End Left")},
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), QT_TRANSLATE_NOOP("KeyBindings", "Move Selection End Right")},
    };
    return keys;
}

KeyBindings::KeyBindings()
{
    // Defaults and current keys start as equal copies, so a new object has no changed texts, and
    // later changes leave the table alone.
    for (const KeyAction &action : table())
        bindings.append({action.name, action.defaults, action.defaults});
}

QStringList KeyBindings::actionNames() const
{
    QStringList names;
    for (const Binding &binding : bindings)
        names.append(binding.name);
    return names;
}

int KeyBindings::indexOf(const QString &action) const
{
    for (int i = 0; i < bindings.size(); ++i) {
        if (bindings.at(i).name == action)
            return i;
    }
    return -1;
}

// An unknown action gives the same empty list as an action without keys; setKeys tells the two
// apart by its result.
QList<QKeySequence> KeyBindings::keys(const QString &action) const
{
    const int i = indexOf(action);
    return i < 0 ? QList<QKeySequence>() : bindings.at(i).keys;
}

QList<QKeySequence> KeyBindings::defaults(const QString &action) const
{
    const int i = indexOf(action);
    return i < 0 ? QList<QKeySequence>() : bindings.at(i).defaults;
}

// Stores the keys without testing for clashes; actionUsing and reservedUse answer that for a
// caller. An empty list is accepted and leaves the action with no key.
bool KeyBindings::setKeys(const QString &action, const QList<QKeySequence> &keys)
{
    const int i = indexOf(action);
    if (i < 0)
        return false;
    bindings[i].keys = withoutRepeats(keys);
    return true;
}

void KeyBindings::resetToDefaults()
{
    for (Binding &binding : bindings)
        binding.keys = binding.defaults;
}

bool KeyBindings::clash(const QKeySequence &a, const QKeySequence &b)
{
    // An empty sequence means no key, so it clashes with nothing, not even another empty one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // matches is one-sided: it reports a partial match only when asked of the shorter sequence.
    // Asking both ways makes "Ctrl+K" clash with "Ctrl+K, Ctrl+C" in either order.
    return a.matches(b) != QKeySequence::NoMatch || b.matches(a) != QKeySequence::NoMatch;
}

// Returns the first clashing action in table order. The action named by except is skipped, as its
// own current keys would otherwise count against it.
QString KeyBindings::actionUsing(const QKeySequence &key, const QString &except) const
{
    for (const Binding &binding : bindings) {
        if (binding.name == except)
            continue;
        for (const QKeySequence &other : binding.keys) {
            if (clash(key, other))
                return binding.name;
        }
    }
    return QString();
}

QString KeyBindings::reservedUse(const QKeySequence &key)
{
    for (const ReservedKey &reserved : reservedKeys()) {
        // The stored source text is what the translation is looked up by, so the context here must
        // stay the one used in reservedKeys.
        if (clash(key, reserved.key))
            return QCoreApplication::translate("KeyBindings", qPrintable(reserved.use));
    }
    return QString();
}

QMap<QString, QString> KeyBindings::changedTexts() const
{
    QMap<QString, QString> texts;
    for (const Binding &binding : bindings) {
        // The comparison includes order, so "Del" before "Backspace" counts as a change. An action
        // stripped of its keys is saved with an empty text, which applyTexts reads back as no key
        // instead of the default.
        if (binding.keys != binding.defaults)
            texts.insert(binding.name, keysText(binding.keys));
    }
    return texts;
}

int KeyBindings::clashingChange() const
{
    for (int i = 0; i < bindings.size(); ++i) {
        const Binding &binding = bindings.at(i);
        // Only changed actions are blamed. If actionLoop is given "P", the default of
        // actionPracticeLoop, the index returned is that of actionLoop.
        if (binding.keys == binding.defaults)
            continue;
        for (const QKeySequence &key : binding.keys) {
            if (!actionUsing(key, binding.name).isEmpty() || !reservedUse(key).isEmpty())
                return i;
        }
    }
    return -1;
}

// Actions missing from texts keep their present keys; nothing is reset first. The search for
// clashes restarts after each step back, because a restored default can clash anew. With
// actionLoop on "[" and actionPracticeLoop on "L", the first round returns actionLoop to "L", and
// the next must then return actionPracticeLoop to "P".
void KeyBindings::applyTexts(const QMap<QString, QString> &texts)
{
    // All texts are stored before any clash is looked for, so two actions can swap keys. Testing
    // one at a time would refuse the first half of the swap.
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        QList<QKeySequence> keys;
        if (parseKeys(it.value(), &keys))
            setKeys(it.key(), keys);
    }
    // Each round puts one changed action back to its defaults, which never clash among
    // themselves, so this ends.
    for (int i = clashingChange(); i >= 0; i = clashingChange())
        bindings[i].keys = bindings.at(i).defaults;
}

bool KeyBindings::parseKeys(const QString &text, QList<QKeySequence> *keys)
{
    // Cleared first and filled only at the end, so a refused text leaves an empty list and never
    // part of one.
    keys->clear();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QList<QKeySequence> parsed = QKeySequence::listFromString(trimmed, QKeySequence::PortableText);
    for (const QKeySequence &key : parsed) {
        if (key.isEmpty())
            return false;
        for (int i = 0; i < key.count(); ++i) {
            // The modifier bits are removed before comparing, so an unknown key is also found when
            // held with Ctrl or Shift. One such key refuses the whole text.
            if ((key[i] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
                return false;
        }
    }
    *keys = parsed;
    return true;
}

// Must use the same format as parseKeys, or saved texts would not read back. An empty list gives
// an empty text.
QString KeyBindings::keysText(const QList<QKeySequence> &keys)
{
    return QKeySequence::listToString(keys, QKeySequence::PortableText);
}
