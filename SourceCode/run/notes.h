#pragma once

#include <QObject>
#include <QVariant>

class RunData;

// Notes stored in the run file. Stand-in until the notes block is read.
class Notes : public QObject
{
    Q_OBJECT

public:
    explicit Notes(RunData *parent);

    // Takes the notes block a decoder read (a notes record inside the variant).
    void setNotesStruct(const QVariant &notes);
    bool isMissingNotes() const;
    bool saveNotes();

private:
    RunData *m_runData = nullptr;
};
