/*
 * Turns the analyses' current results into the text of one label, whose kind is fixed at
 * construction. The slots take no value from a signal: they ask the analyses again and build the
 * text anew. An ellipsis stands for a result still being found and a dash for none. Where a result
 * is both known and pending, the tuning shows the ellipsis, while the key and the tempo keep their
 * value.
 */
#include "gui/panels/analysislabel.h"

#include "core/analysis/recordinganalyses.h"
#include "core/view/localenumber.h"

AnalysisLabel::AnalysisLabel(Kind kind, const RecordingAnalyses *analyses, QWidget *parent)
    : QLabel(parent)
    , m_kind(kind)
    , m_analyses(analyses)
{
    switch (kind) {
    case Kind::Note:
        setObjectName(QStringLiteral("lblNote"));
        setMinimumWidth(fontMetrics().horizontalAdvance(tr("Note: C#8 −50 ¢")));
        // The note also changes as the cursor moves, with no new results, so this kind listens to
        // a second signal.
        connect(analyses, &RecordingAnalyses::cursorNoteChanged, this, &AnalysisLabel::showNote);
        break;
    case Kind::Tuning:
        setObjectName(QStringLiteral("lblTuning"));
        break;
    case Kind::Key:
        setObjectName(QStringLiteral("lblKey"));
        // Room for one key: a selection's key beside it never makes the window wider, but may
        // be cut short in a narrow one (the tooltip and the screen reader have all of it).
        setMinimumWidth(fontMetrics().horizontalAdvance(tr("Key: %1").arg(tr("%1 minor").arg(QStringLiteral("C#")))));
        break;
    case Kind::Tempo:
        setObjectName(QStringLiteral("lblTempo"));
        break;
    }
    connect(analyses, &RecordingAnalyses::resultsChanged, this, &AnalysisLabel::showResults);
    // Fills the label at once; without it the text would stay empty until the first signal.
    showResults();
}

void AnalysisLabel::showResults()
{
    switch (m_kind) {
    case Kind::Note:
        showNote();
        break;
    case Kind::Tuning:
        showTuning();
        break;
    case Kind::Key:
        showKey();
        break;
    case Kind::Tempo:
        showTempo();
        break;
    }
}

void AnalysisLabel::showNote()
{
    const NoteName note = m_analyses->noteAtCursor();
    const QString shown = note.valid ? tr("Note: %1 %2").arg(note.name, centsText(note.cents)) : tr("Note: \u2013");
    if (text() != shown)
        setText(shown);
}

void AnalysisLabel::showTuning()
{
    const Tuning tuning = m_analyses->tuning();
    if (m_analyses->tuningPending())
        setText(tr("Tuning: \u2026"));
    else if (tuning.known)
        setText(tr("Tuning: A = %1 Hz (%2)").arg(localeFixed(tuning.referenceHz(), 1), centsText(tuning.cents)));
    else
        setText(tr("Tuning: \u2013"));
}

void AnalysisLabel::showTempo()
{
    const std::shared_ptr<const BeatTrack> beats = m_analyses->beats();
    // The track may be null, and one that is there may have no tempo; both fall through to the
    // ellipsis or the dash. A tempo of 119.6 shows as 120.
    if (beats && beats->bpm() > 0.0)
        setText(tr("Tempo: %1 BPM").arg(qRound(beats->bpm())));
    else
        setText(m_analyses->beatsPending() ? tr("Tempo: \u2026") : tr("Tempo: \u2013"));
}

void AnalysisLabel::showKey()
{
    // The label's symbols, and the words a screen reader says for them.
    struct Shown {
        QString text;
        QString spoken;
    };
    const auto shown = [this](const MusicalKey &key, bool pending) -> Shown {
        if (key.known()) {
            const QString name = key.minor ? tr("%1 minor").arg(key.tonicName()) : tr("%1 major").arg(key.tonicName());
            return {name, name};
        }
        if (pending)
            return {QStringLiteral("\u2026"), tr("being found")};
        return {QStringLiteral("\u2013"), tr("not known")};
    };
    const Shown whole = shown(m_analyses->key(), m_analyses->keyPending());
    QString shownText = tr("Key: %1").arg(whole.text);
    QString spoken = tr("Key: %1").arg(whole.spoken);
    // The selection's key has a pending state of its own, so the recording's can already be shown:
    // "Key: C major (selection: …)", spoken as "Key: C major, of the selection: being found".
    if (m_analyses->hasSelectionKey()) {
        const Shown part = shown(m_analyses->selectionKey(), m_analyses->selectionKeyPending());
        shownText = tr("Key: %1 (selection: %2)").arg(whole.text, part.text);
        spoken = tr("Key: %1, of the selection: %2").arg(whole.spoken, part.spoken);
    }
    if (text() != shownText) {
        setText(shownText);
        setToolTip(shownText);
    }
    // Each setAccessibleName tells assistive tools of a new name, so an unchanged one is not set
    // again.
    if (accessibleName() != spoken)
        setAccessibleName(spoken);
}
