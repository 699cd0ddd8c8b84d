#ifndef TARDIVOX_ANALYSISLABEL_H
#define TARDIVOX_ANALYSISLABEL_H

#include <QLabel>

class RecordingAnalyses;

// One of the transcriber's labels, a view of the recording's analyses: the note under the
// cursor (beside the time), or the tuning, the key (of the recording and of a long selection)
// or the tempo (in the status bar). Its text is what a screen reader reads, but the key's
// symbols, which it names in words.
class AnalysisLabel : public QLabel
{
    Q_OBJECT

public:
    enum class Kind { Note, Tuning, Key, Tempo };

    AnalysisLabel(Kind kind, const RecordingAnalyses *analyses, QWidget *parent = nullptr);

private:
    void showResults();
    void showNote();
    void showTuning();
    void showTempo();
    void showKey();

    Kind m_kind;
    const RecordingAnalyses *m_analyses;
};

#endif // TARDIVOX_ANALYSISLABEL_H
