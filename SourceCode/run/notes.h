#pragma once

#include "run/notesrecords.h"

#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QWaitCondition>

class RunData;
class NotesDataManager;

// The notes of one run: the editable model, the check for the values the suspension
// calculations need (asking the user when they are missing) and the in-place rewrite of
// the notes block of the run file.
class Notes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(NotesDataManager *notesData READ notesData WRITE setNotesData NOTIFY notesDataChanged)
    Q_PROPERTY(bool isMissingNotes READ isMissingNotes WRITE setIsMissingNotes NOTIFY isMissingNotesChanged)

public:
    explicit Notes(RunData *parent);

    NotesDataManager *notesData() const;
    void setNotesData(NotesDataManager *notesData);
    bool isMissingNotes() const;
    void setIsMissingNotes(bool missing);

    // Takes the notes block a decoder read (a notes record inside the variant); runs on the
    // loading thread and may wait there for the user's answer to the missing-notes question.
    void setNotesStruct(const QVariant &notes);
    void readNotesV2(const NotesStruct_v2 &notes);
    void readNotesV3(const NotesStruct_v3 &notes);
    void checkMissingNotes(const QVariant &notes);

    Q_INVOKABLE void saveMissingNotes(const QVariantMap &vList);
    // A newer open replaces the read that waits for the missing-notes answer: it stops
    // waiting, as if cancelled, and a later answer no longer reaches it.
    void withdrawQuestion();
    // Rewrites the notes block of the run file in place. Returns whether it was written; a
    // refusal or a failed write is told to the user.
    Q_INVOKABLE bool saveNotes();

    NotesStruct_v2 toNotesStructV2() const;
    NotesStruct_v3 toNotesStructV3() const;

    // Field conversions of the notes block.
    static QString numberText(double value);
    static double parseNumber(const QString &text);
    static int parseInteger(const QString &text);

Q_SIGNALS:
    void notesDataChanged();
    void isMissingNotesChanged();
    void triggerMissingNotes(const QVariantMap &missing);
    void missingNotesFilled(const QVariantMap &values);
    void missingNotesCanceled();

private:
    // Emits the question and waits on the loading thread for one answer.
    void askUser(const QVariantMap &missing);
    void onAnswer(bool filled, const QVariantMap &values);
    bool canWaitForAnswer() const;

    RunData *m_runData = nullptr;
    NotesDataManager *m_notesData = nullptr;
    QAtomicInt m_isMissingNotes = 0;

    // One question at a time; m_waiting is true while a loading task waits for its answer.
    QMutex m_answerMutex;
    QWaitCondition m_answered;
    bool m_waiting = false;
    // Questions asked, and questions the GUI thread has received: an answer given before the
    // GUI thread received the question now waiting belongs to an earlier one.
    quint64 m_asked = 0;
    quint64 m_delivered = 0;
};
