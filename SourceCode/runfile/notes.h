#pragma once

#include "runfile/notesrecords.h"
#include "runfile/runread.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include "core/userprompts.h"

class QThread;
class RunRecord;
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
    Notes(RunRecord *run, QObject *parent);

    NotesDataManager *notesData() const;
    void setNotesData(NotesDataManager *notesData);
    bool isMissingNotes() const;
    void setIsMissingNotes(bool missing);

    // Takes a notes block (a notes record inside the variant) of the open run's file into the
    // model at once, as a loaded read of it would (GUI thread; no question is asked).
    void setNotesStruct(const QVariant &notes);
    // On the reading thread: the notes block a decoder read, checked for the values the
    // suspension calculations need, asking the user when they are missing (the thread waits
    // for the answer). The block, its origin and the answers go into the read; the model is
    // not touched.
    void readBlock(RunRead &read, const QVariant &notes);
    // On the GUI thread, as it takes a loaded read over: the read's block fills the model and
    // becomes the open run's, and answers to a missing-notes question are saved into its file.
    void takeOverRead(const RunRead &read);
    // A read of the owning run has ended, loaded or not.
    void readEnded();

    Q_INVOKABLE void saveMissingNotes(const QVariantMap &vList);
    // A newer open replaces the read that waits for the missing-notes answer: it stops
    // waiting, as if cancelled, and a later answer no longer reaches it.
    void withdrawQuestion();
    // Rewrites the notes block in place, into the file whose notes the model holds (during a
    // read, on the reading thread: the file being read). Only a block read whole is rewritten,
    // with the layout and length that were read, and only while the file is still the one that
    // was read. Returns whether it was written; a refusal or a failed write is told to the user.
    // A value the block cannot hold as it is (a text longer than its field, a number with more
    // digits) is written as the field holds it: the model then takes what the file holds
    // (notesDataChanged) and the user is told which values changed.
    Q_INVOKABLE bool saveNotes();

    // The notes view writes what its fields hold into the model (collectEdits); edits refused
    // by an earlier gathering are forgotten first (GUI thread).
    Q_INVOKABLE void gatherEdits();
    // While the view writes its fields: the label the view shows a field under (key: the
    // property's name, "<section>_<property>" for a section's), so that a save names what it
    // had to change; and the reason a field's text is no value of its kind, which refuses
    // every save until the field is put right (gathered again).
    Q_INVOKABLE void labelField(const QString &key, const QString &label);
    Q_INVOKABLE void refuseEdit(const QString &reason);

    // Whether the model holds values the notes block of the open run does not: the user's
    // edits, which the notes view hands over first (GUI thread).
    Q_INVOKABLE bool hasUnsavedEdits();
    // Puts the values of the open run's notes block back into the model.
    Q_INVOKABLE void discardEdits();
    // Before the open run is replaced or the program quits (GUI thread): edits not saved are
    // saved, discarded or kept as the user answers. True when the caller may go on: nothing
    // was unsaved, the edits were saved or discarded; false when the user cancelled or the save
    // was refused (the run and the edits stay).
    Q_INVOKABLE bool settleUnsavedEdits();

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
    // Asks the notes view to write what its fields hold into the model (emitted on the GUI
    // thread, handled before the emit returns).
    void collectEdits();

private:
    // Whether the block needs values the user is asked for; the outcome goes into the read.
    void checkMissingNotes(const QVariant &notes, RunRead &read);
    // Puts the question to the user and waits on the loading thread for one answer.
    void askUser(const QVariantMap &missing, RunRead &read);
    bool canWaitForAnswer() const;
    bool modelDiffersFromFile() const;
    // Stores a record's values into the model; the section numbers only when withNumbers.
    void fillModel(const NotesStruct_v2 &notes, bool withNumbers);
    void fillModel(const NotesStruct_v3 &notes, bool withNumbers);

    // Where the notes of the model came from, and what the file held there.
    using BlockOrigin = NotesBlockOrigin;
    static BlockOrigin originOf(const QVariant &notes, const RunRead &read);
    void takeOverBlock(const RunRead &read);
    void setReadInProgress(bool inProgress);
    bool writeBlock(BlockOrigin &origin);
    // What the model holds of the values a block carries, each under its key with its text.
    struct ModelValue
    {
        QString key;
        QVariant value; // the text, the integer or the number
        int width = 0;  // bytes of a text's field
    };
    QVector<ModelValue> modelValues(int blockSize) const;
    // The values that changed between two readings of the model, told as the user sees them.
    QStringList changedValues(const QVector<ModelValue> &before, const QVector<ModelValue> &after) const;
    // The block to write for the model: fields whose value did not change keep the bytes read.
    QByteArray blockFor(const QByteArray &read) const;


    RunRecord *m_runData = nullptr;
    NotesDataManager *m_notesData = nullptr;
    QAtomicInt m_isMissingNotes = 0;

    // The missing-notes question: shown by triggerMissingNotes, answered by missingNotesFilled
    // or missingNotesCanceled.
    FormQuestion m_missingNotes;

    mutable QMutex m_originLock;
    BlockOrigin m_shown; // the block of the open run, whose notes the model holds
    bool m_readInProgress = false;

    // Handed over by the notes view as it writes its fields (GUI thread).
    QHash<QString, QString> m_fieldLabels;
    QStringList m_refusedEdits;
};
