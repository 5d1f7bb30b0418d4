#include "runfile/notes.h"

#include "core/propertyassign.h"
#include "core/userprompts.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notesdatamanager.h"
#include "runfile/readhost.h"
#include "runfile/recordtext.h"
#include "runfile/runrecord.h"
#include "runfile/runread.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/suspwheelsectiondata.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaProperty>
#include <QMutexLocker>
#include <QThread>
#include <cmath>
#include <limits>

namespace {
bool isV2(int generation)
{
    return generation == RunInformations_NS::V2_0 || generation == RunInformations_NS::V2_X;
}

bool isV3(int generation)
{
    return generation == RunInformations_NS::V3_X || generation == RunInformations_NS::V3_X_PRO;
}

// The layout of a handed-over block: that of the record the decoder read, else the
// generation's. A customer file can carry a V2 block behind a V3 header.
enum class Layout { None, V2, V3 };
Layout layoutOf(const QVariant &notes, int generation)
{
    if (notes.userType() == qMetaTypeId<NotesStruct_v2>())
        return Layout::V2;
    if (notes.userType() == qMetaTypeId<NotesStruct_v3>())
        return Layout::V3;
    return isV2(generation) ? Layout::V2 : isV3(generation) ? Layout::V3 : Layout::None;
}

// Every field of both layouts, so that a save can tell which values the user changed.
enum class FieldKind { Text, Number, Integer };
struct BlockField
{
    int offset;
    int width;
    FieldKind kind;
};

QVector<BlockField> blockFields(int blockSize)
{
    QVector<BlockField> fields;
    int at = 0;
    const auto add = [&fields, &at](int count, int width, FieldKind kind) {
        for (int i = 0; i < count; ++i, at += width)
            fields.append({at, width, kind});
    };
    const bool v2 = blockSize == int(sizeof(NotesStruct_v2));
    add(9, 30, FieldKind::Text); // rider ... frame size
    if (v2) {
        add(4, 30, FieldKind::Number);
    } else {
        add(16, 10, FieldKind::Number); // sensor lengths, travels, wheel travels, wheel sizes
        add(1, 10, FieldKind::Text);    // wheel magnets
    }
    add(4, 30, FieldKind::Integer);
    add(2, 30, FieldKind::Text);                          // brakes
    add((v2 ? 2 : 4) * 19, 30, FieldKind::Text);          // sections
    add(1, 300, FieldKind::Text);                         // notes
    Q_ASSERT(at == blockSize);
    return fields;
}

QString keyOf(const char *family, int slot)
{
    return QString::fromLatin1(family) + QString::number(slot + 1);
}

template<std::size_t N>
double number(const char (&field)[N])
{
    return Notes::parseNumber(RecordText::read(field));
}

template<std::size_t N>
int integer(const char (&field)[N])
{
    return Notes::parseInteger(RecordText::read(field));
}

template<std::size_t N>
void writeNumber(char (&field)[N], double value)
{
    RecordText::write(field, Notes::numberText(value));
}

template<std::size_t N>
void writeInteger(char (&field)[N], int value)
{
    RecordText::write(field, QString::number(value));
}

} // namespace

// Field-by-field mapping between the notes records and the model.
struct NotesFields {
// Both for code that already holds the model's lock.
static QMutex &lock(const NotesDataManager &d) { return d.m_lock; }
static SuspWheelSectionData::Values &section(const NotesDataManager &d, int i) { return d.m_suspWheelSection.at(i)->m_values; }
static NotesDataManager::Values &profile(NotesDataManager &d) { return d.m_values; }

// The nineteen texts of a notes section, in their record order.
template<typename Visit>
static void forEachSectionText(NotesSection &record, SuspWheelSectionData::Values &section, Visit visit)
{
#define JOL_SECTION_VISIT(name, Name) visit(record.name, section.name);
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_VISIT, JOL_FIELD_SKIPPED)
#undef JOL_SECTION_VISIT
}

// The leading texts, integers and brake texts shared by both layouts.
template<typename Record, typename VisitText, typename VisitInt>
static void forEachCommonField(Record &record, NotesDataManager::Values &d, VisitText text, VisitInt integerField)
{
    text(record.riderName, d.riderName);
    text(record.riderWeight, d.riderWeight);
    text(record.location, d.location);
    text(record.trailName, d.trailName);
    text(record.terrainType, d.terrainType);
    text(record.weather, d.weather);
    text(record.runScore, d.runScore);
    text(record.model, d.model);
    text(record.size, d.size);
    integerField(record.stemLength, d.stemLength);
    integerField(record.stemSpacers, d.stemSpacers);
    integerField(record.handlebarLength, d.handlebarLength);
    integerField(record.handlebarRise, d.handlebarRise);
    text(record.brakesModel, d.brakesModel);
    text(record.brakesPads, d.brakesPads);
    text(record.notes, d.notes);
}
};

namespace {

struct ReadText {
    template<std::size_t N>
    void operator()(char (&field)[N], QString &value) const { value = RecordText::read(field); }
};
struct ReadInteger {
    template<std::size_t N>
    void operator()(char (&field)[N], int &value) const { value = integer(field); }
};
struct WriteText {
    template<std::size_t N>
    void operator()(char (&field)[N], QString &value) const { RecordText::write(field, value); }
};
struct WriteInteger {
    template<std::size_t N>
    void operator()(char (&field)[N], int &value) const { writeInteger(field, value); }
};
} // namespace

Notes::Notes(RunRecord *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
    , m_notesData(new NotesDataManager(this))
    , m_missingNotes([this](const QVariantMap &missing) { Q_EMIT triggerMissingNotes(missing); })
{
    QList<SuspWheelSectionData *> sections;
    for (int i = 0; i < 4; ++i)
        sections.append(new SuspWheelSectionData(m_notesData, m_notesData->m_lock));
    m_notesData->m_suspWheelSection = sections;

    ReadHost *controller = m_runData->controller();
    // Run on the reading thread, in the order of the read; a loaded read ends when the GUI
    // thread takes it over.
    connect(controller, &ReadHost::startLoadingFile, this, [this] { setReadInProgress(true); },
            Qt::DirectConnection);
    connect(controller, &ReadHost::stoppedLoading, this, &Notes::readEnded, Qt::DirectConnection);

    // Connected before any pop-up: this runs before the question reaches the pop-up.
    connect(this, &Notes::triggerMissingNotes, this, [this] { m_missingNotes.delivered(); }, Qt::QueuedConnection);
    // The answers come from the pop-up on the GUI thread.
    connect(this, &Notes::missingNotesFilled, this, [this](const QVariantMap &values) { m_missingNotes.fill(values); });
    connect(this, &Notes::missingNotesCanceled, this, [this] { m_missingNotes.cancel(); });
}

NotesDataManager *Notes::notesData() const
{
    return m_notesData;
}

void Notes::setNotesData(NotesDataManager *notesData)
{
    assignProperty(this, m_notesData, notesData, &Notes::notesDataChanged);
}

bool Notes::isMissingNotes() const
{
    return m_isMissingNotes.loadAcquire() != 0;
}

void Notes::setIsMissingNotes(bool missing)
{
    if (m_isMissingNotes.fetchAndStoreOrdered(missing ? 1 : 0) == (missing ? 1 : 0))
        return;
    Q_EMIT isMissingNotesChanged();
}

QString Notes::numberText(double value)
{
    // %.6g with the C locale's "." whatever the user's locale.
    return QString::asprintf("%.6g", value);
}

double Notes::parseNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

int Notes::parseInteger(const QString &text)
{
    const double value = std::trunc(parseNumber(text));
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

void Notes::setNotesStruct(const QVariant &notes)
{
    // The block of the open run's file, as a read of it would hand it over.
    const ReadHost *controller = m_runData->controller();
    RunRead read;
    read.url = m_runData->runPath();
    read.fwVersion = controller->fwVersion_E();
    read.suspCount = m_runData->header()->suspCount();
    read.header = m_runData->header()->headerData()->values();
    read.setNotesOffset(controller->store().notesOffset());
    read.setNotesBlockComplete(controller->store().notesBlockComplete());
    read.setNotesHandedOver(true);
    readBlock(read, notes);
    takeOverBlock(read);
}

void Notes::readBlock(RunRead &read, const QVariant &notes)
{
    const Layout layout = layoutOf(notes, read.fwVersion);
    if (layout == Layout::None)
        return;
    checkMissingNotes(notes, read);
    // A cancelled or replaced read leaves the notes of the run on screen as they are.
    const ReadHost *controller = m_runData->controller();
    if (controller->stopFlag() || controller->readAbandoned())
        return;
    read.notesRecord = notes;
    read.notesOrigin = originOf(notes, read);
}

void Notes::takeOverRead(const RunRead &read)
{
    takeOverBlock(read);
    // The answers to a missing-notes question go into the file just read.
    if (read.notesRecord.isValid() && read.notesMissing)
        saveNotes();
}

void Notes::takeOverBlock(const RunRead &read)
{
    // What the view could not take belonged to the notes on screen before.
    m_refusedEdits.clear();
    const bool block = read.notesRecord.isValid();
    if (block) {
        if (layoutOf(read.notesRecord, read.fwVersion) == Layout::V2)
            fillModel(RunFileRecords::fromVariant<NotesStruct_v2>(read.notesRecord), !read.notesMissing);
        else
            fillModel(RunFileRecords::fromVariant<NotesStruct_v3>(read.notesRecord), !read.notesMissing);
        if (!read.notesAnswers.isEmpty())
            saveMissingNotes(read.notesAnswers);
        setIsMissingNotes(read.notesMissing);
    }
    {
        QMutexLocker lock(&m_originLock);
        // The open run is now the file read; one without a notes block has nothing to save.
        m_shown = block ? read.notesOrigin : BlockOrigin();
        m_readInProgress = false;
    }
    if (read.notesHandedOver())
        Q_EMIT notesDataChanged();
}

Notes::BlockOrigin Notes::originOf(const QVariant &notes, const RunRead &read)
{
    BlockOrigin origin;
    origin.path = read.url.isLocalFile() ? read.url.toLocalFile() : QString();
    origin.offset = read.notesOffset();
    origin.complete = read.notesBlockComplete();
    origin.bytes = layoutOf(notes, read.fwVersion) == Layout::V2
                       ? RunFileRecords::toBytes(RunFileRecords::fromVariant<NotesStruct_v2>(notes))
                       : RunFileRecords::toBytes(RunFileRecords::fromVariant<NotesStruct_v3>(notes));
    const QFileInfo info(origin.path);
    origin.fileSize = info.exists() ? info.size() : -1;
    origin.modified = info.lastModified();
    return origin;
}

void Notes::setReadInProgress(bool inProgress)
{
    QMutexLocker lock(&m_originLock);
    m_readInProgress = inProgress;
}

void Notes::readEnded()
{
    setReadInProgress(false);
}

void Notes::fillModel(const NotesStruct_v2 &notes, bool withNumbers)
{
    NotesStruct_v2 record = notes;
    NotesDataManager &d = *m_notesData;
    QMutexLocker lock(&NotesFields::lock(d));
    NotesFields::forEachCommonField(record, NotesFields::profile(d), ReadText(), ReadInteger());
    for (int i = 0; i < 2; ++i)
        NotesFields::forEachSectionText(record.section[i], NotesFields::section(d, i), ReadText());
    if (withNumbers) {
        NotesFields::section(d, 0).suspTravel = number(record.suspTravel1);
        NotesFields::section(d, 0).wheelSize = number(record.wheelSize);
        NotesFields::section(d, 1).suspTravel = number(record.suspTravel2);
        NotesFields::section(d, 1).wheelTravel = number(record.wheelTravel);
    }
}

void Notes::fillModel(const NotesStruct_v3 &notes, bool withNumbers)
{
    NotesStruct_v3 record = notes;
    NotesDataManager &d = *m_notesData;
    QMutexLocker lock(&NotesFields::lock(d));
    NotesFields::forEachCommonField(record, NotesFields::profile(d), ReadText(), ReadInteger());
    NotesFields::profile(d).wheelMagnets = RecordText::read(record.wheelMagnets);
    for (int i = 0; i < 4; ++i) {
        SuspWheelSectionData::Values &section = NotesFields::section(d, i);
        NotesFields::forEachSectionText(record.section[i], section, ReadText());
        if (withNumbers) {
            section.suspSensorLength = number(record.sensorLength[i]);
            section.suspTravel = number(record.suspTravel[i]);
            section.wheelTravel = number(record.wheelTravel[i]);
            section.wheelSize = number(record.wheelSize[i]);
        }
    }
}

void Notes::checkMissingNotes(const QVariant &notes, RunRead &read)
{
    ReadHost *controller = m_runData->controller();
    controller->setStopFlag(false);
    read.notesMissing = false;
    // A block the file cuts short holds no values to complete: the reader says the file is
    // incomplete, and the question is kept for a whole block that lacks values.
    if (!read.notesBlockComplete())
        return;

    const Layout layout = layoutOf(notes, read.fwVersion);
    if (layout == Layout::V2) {
        const NotesStruct_v2 record = RunFileRecords::fromVariant<NotesStruct_v2>(notes);
        const double travel1 = number(record.suspTravel1), travel2 = number(record.suspTravel2);
        const double wheelSize = number(record.wheelSize), wheelTravel = number(record.wheelTravel);
        if (travel1 != 0 && travel2 != 0 && wheelSize != 0 && wheelTravel != 0)
            return;
        askUser({{"SuspTravel1", travel1}, {"SuspTravel2", travel2}, {"WheelSize1", wheelSize},
                 {"WheelTravel2", wheelTravel}},
                read);
        return;
    }
    if (layout != Layout::V3)
        return;

    qInfo().noquote() << "JOL MODE" << read.header.jolMode;
    NotesStruct_v3 record = RunFileRecords::fromVariant<NotesStruct_v3>(notes);
    const auto complete = [&record](int i) {
        return number(record.suspTravel[i]) != 0 && number(record.wheelTravel[i]) != 0
               && number(record.sensorLength[i]) != 0 && number(record.wheelSize[i]) != 0;
    };
    const auto sixteenKeys = [&record] {
        QVariantMap map;
        for (int i = 0; i < 4; ++i) {
            map.insert(keyOf("SuspTravel", i), number(record.suspTravel[i]));
            map.insert(keyOf("WheelTravel", i), number(record.wheelTravel[i]));
            map.insert(keyOf("SensorLength", i), number(record.sensorLength[i]));
            map.insert(keyOf("WheelSize", i), number(record.wheelSize[i]));
        }
        return map;
    };

    const int count = read.suspCount;
    bool isComplete = false;
    if (count == 1) {
        // A unit with one suspension is asked about that one only.
        isComplete = complete(0);
    } else if (count == 2) {
        isComplete = complete(0) && complete(1);
        if (!isComplete && complete(1) && number(record.suspTravel[0]) != 0
            && number(record.sensorLength[0]) != 0 && number(record.wheelSize[0]) != 0
            && number(record.wheelTravel[0]) == 0) {
            // A front wheel travel left empty is the fork travel: fill it without asking.
            std::memcpy(record.wheelTravel[0], record.suspTravel[0], sizeof record.wheelTravel[0]);
            read.notesAnswers = sixteenKeys();
            read.notesMissing = true;
            return;
        }
    } else if (count == 3) {
        isComplete = complete(0) && complete(1) && complete(2);
    } else if (count == 4) {
        isComplete = complete(0) && complete(1) && complete(2) && complete(3);
    }
    if (!isComplete)
        askUser(sixteenKeys(), read);
}

bool Notes::canWaitForAnswer() const
{
    // Nobody can answer while the GUI thread itself runs the read, and a comparison run's read
    // asks nothing.
    return QThread::currentThread() != thread() && m_runData->controller()->asksQuestions();
}

void Notes::askUser(const QVariantMap &missing, RunRead &read)
{
    if (!canWaitForAnswer()) {
        // The run loads with the values of its file; nothing is written back.
        qInfo() << "Missing notes cannot be asked for during this read";
        return;
    }
    UserPrompts::FormRequest request;
    request.title = QStringLiteral("Missing notes");
    request.values = missing;
    request.form = &m_missingNotes;
    // A newer open asked for the stop before this read got here.
    ReadHost *controller = m_runData->controller();
    request.abandoned = [controller] { return controller->readAbandoned(); };
    const UserPrompts::FormAnswer answer = UserPrompts::current().askForm(request);
    if (answer.outcome == FormQuestion::Outcome::Filled) {
        read.notesMissing = true;
        read.notesAnswers = answer.values;
    } else if (answer.outcome == FormQuestion::Outcome::Canceled)
        controller->setStopFlag(true);
}

void Notes::withdrawQuestion()
{
    m_missingNotes.withdraw();
}

void Notes::saveMissingNotes(const QVariantMap &vList)
{
    const auto value = [&vList](const char *family, int slot) {
        bool ok = false;
        const double v = vList.value(keyOf(family, slot)).toDouble(&ok);
        return ok ? v : 0.0;
    };
    QMutexLocker lock(&NotesFields::lock(*m_notesData));
    for (int i = 0; i < 4; ++i) {
        SuspWheelSectionData::Values &section = NotesFields::section(*m_notesData, i);
        section.suspTravel = value("SuspTravel", i);
        section.wheelTravel = value("WheelTravel", i);
        section.suspSensorLength = value("SensorLength", i);
        section.wheelSize = value("WheelSize", i);
    }
}

NotesStruct_v2 Notes::toNotesStructV2() const
{
    NotesStruct_v2 record;
    NotesDataManager &d = *m_notesData;
    QMutexLocker lock(&NotesFields::lock(d));
    NotesFields::forEachCommonField(record, NotesFields::profile(d), WriteText(), WriteInteger());
    for (int i = 0; i < 2; ++i)
        NotesFields::forEachSectionText(record.section[i], NotesFields::section(d, i), WriteText());
    writeNumber(record.wheelSize, NotesFields::section(d, 0).wheelSize);
    writeNumber(record.suspTravel1, NotesFields::section(d, 0).suspTravel);
    writeNumber(record.suspTravel2, NotesFields::section(d, 1).suspTravel);
    writeNumber(record.wheelTravel, NotesFields::section(d, 1).wheelTravel);
    return record;
}

NotesStruct_v3 Notes::toNotesStructV3() const
{
    NotesStruct_v3 record;
    NotesDataManager &d = *m_notesData;
    QMutexLocker lock(&NotesFields::lock(d));
    NotesFields::forEachCommonField(record, NotesFields::profile(d), WriteText(), WriteInteger());
    RecordText::write(record.wheelMagnets, NotesFields::profile(d).wheelMagnets);
    for (int i = 0; i < 4; ++i) {
        SuspWheelSectionData::Values &section = NotesFields::section(d, i);
        NotesFields::forEachSectionText(record.section[i], section, WriteText());
        writeNumber(record.sensorLength[i], section.suspSensorLength);
        writeNumber(record.suspTravel[i], section.suspTravel);
        writeNumber(record.wheelTravel[i], section.wheelTravel);
        writeNumber(record.wheelSize[i], section.wheelSize);
    }
    return record;
}

QByteArray Notes::blockFor(const QByteArray &read) const
{
    QByteArray block = read.size() == int(sizeof(NotesStruct_v2)) ? RunFileRecords::toBytes(toNotesStructV2())
                                                                   : RunFileRecords::toBytes(toNotesStructV3());
    // A value that reads back the same keeps its bytes: an unedited save changes nothing, and
    // slots the run does not use are carried along as the unit wrote them.
    for (const BlockField &field : blockFields(block.size())) {
        const QString before = RecordText::read(read.constData() + field.offset, std::size_t(field.width));
        const QString now = RecordText::read(block.constData() + field.offset, std::size_t(field.width));
        bool same = false;
        switch (field.kind) {
        case FieldKind::Text:
            same = before == now;
            break;
        case FieldKind::Number:
            // A value read with more digits than a save writes is unchanged while the model
            // still holds it.
            same = parseNumber(before) == parseNumber(now) || numberText(parseNumber(before)) == now;
            break;
        case FieldKind::Integer:
            same = parseInteger(before) == parseInteger(now);
            break;
        }
        if (same)
            block.replace(field.offset, field.width, read.constData() + field.offset, field.width);
    }
    return block;
}

bool Notes::saveNotes()
{
    QMutexLocker lock(&m_originLock);
    if (m_readInProgress) {
        // The notes on screen are about to be replaced by the run being read.
        UserPrompts::current().tell(
            tr("The notes could not be saved into the run file.\n%1")
                .arg(tr("A run is being read; save the notes once it is open.")),
            UserPrompts::Icon::Critical);
        return false;
    }
    if (m_shown.bytes.isEmpty())
        return false; // timing-device and open-mode runs carry no notes block
    if (!m_refusedEdits.isEmpty()) {
        // A field holds a text that is no value of its kind: nothing is written.
        UserPrompts::current().tell(
            tr("The notes could not be saved into the run file.\n%1").arg(m_refusedEdits.join(QLatin1Char('\n'))),
            UserPrompts::Icon::Critical);
        return false;
    }
    const int blockSize = m_shown.bytes.size();
    const QVector<ModelValue> asked = modelValues(blockSize);
    if (!writeBlock(m_shown))
        return false;
    const QByteArray written = m_shown.bytes;
    lock.unlock();

    // The model takes what the file now holds: a value the block could not hold as it was
    // shows as it was saved, and the user learns which ones.
    if (blockSize == int(sizeof(NotesStruct_v2)))
        fillModel(RunFileRecords::fromBytes<NotesStruct_v2>(written), true);
    else
        fillModel(RunFileRecords::fromBytes<NotesStruct_v3>(written), true);
    const QStringList changes = changedValues(asked, modelValues(blockSize));
    if (!changes.isEmpty()) {
        Q_EMIT notesDataChanged();
        UserPrompts::current().tell(
            tr("The notes were saved into the run file.") + QLatin1Char('\n') + changes.join(QLatin1Char('\n')),
            UserPrompts::Icon::Warning);
    }
    return true;
}

void Notes::gatherEdits()
{
    m_refusedEdits.clear();
    Q_EMIT collectEdits();
}

void Notes::labelField(const QString &key, const QString &label)
{
    if (!key.isEmpty() && !label.isEmpty())
        m_fieldLabels.insert(key, label);
}

void Notes::refuseEdit(const QString &reason)
{
    if (!reason.isEmpty() && !m_refusedEdits.contains(reason))
        m_refusedEdits.append(reason);
}

QVector<Notes::ModelValue> Notes::modelValues(int blockSize) const
{
    const bool v2 = blockSize == int(sizeof(NotesStruct_v2));
    QVector<ModelValue> values;
    NotesDataManager &d = *m_notesData;
    QMutexLocker lock(&NotesFields::lock(d));
    const NotesDataManager::Values &profile = NotesFields::profile(d);
    const auto text = [&values, v2](const char *name, const QString &value) {
        const QString key = QLatin1String(name);
        if (key == QLatin1String("wheelMagnets") && v2)
            return; // the V2 block has no such field
        const int width = key == QLatin1String("notes")          ? int(sizeof(NotesStruct_v3::notes))
                          : key == QLatin1String("wheelMagnets") ? int(sizeof(NotesStruct_v3::wheelMagnets))
                                                                 : int(sizeof(NotesStruct_v3::riderName));
        values.append({key, value, width});
    };
    const auto integer = [&values](const char *name, int value) { values.append({QLatin1String(name), value, 0}); };
#define JOL_NOTES_TEXT_VALUE(name, Name) text(#name, profile.name);
#define JOL_NOTES_INTEGER_VALUE(name, Name) integer(#name, profile.name);
    JOL_RIDER_PROFILE_FIELDS(JOL_NOTES_TEXT_VALUE, JOL_NOTES_INTEGER_VALUE)
#undef JOL_NOTES_INTEGER_VALUE
#undef JOL_NOTES_TEXT_VALUE
    for (int i = 0; i < (v2 ? 2 : 4); ++i) {
        const SuspWheelSectionData::Values &section = NotesFields::section(d, i);
        const QString prefix = QString::number(i) + QLatin1Char('_');
        const auto number = [&values, &prefix](const char *name, double value) {
            values.append({prefix + QLatin1String(name), value, 0});
        };
        if (!v2) {
            number("suspSensorLength", section.suspSensorLength);
            number("suspTravel", section.suspTravel);
            number("wheelTravel", section.wheelTravel);
            number("wheelSize", section.wheelSize);
        } else if (i == 0) {
            number("suspTravel", section.suspTravel);
            number("wheelSize", section.wheelSize);
        } else {
            number("suspTravel", section.suspTravel);
            number("wheelTravel", section.wheelTravel);
        }
#define JOL_NOTES_SECTION_TEXT(name, Name) \
    values.append({prefix + QLatin1String(#name), section.name, int(sizeof(NotesSection::name))});
        JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_NOTES_SECTION_TEXT, JOL_FIELD_SKIPPED)
#undef JOL_NOTES_SECTION_TEXT
    }
    return values;
}

QStringList Notes::changedValues(const QVector<ModelValue> &before, const QVector<ModelValue> &after) const
{
    QStringList changes;
    for (int i = 0; i < before.size() && i < after.size(); ++i) {
        const ModelValue &was = before.at(i);
        const ModelValue &now = after.at(i);
        // Numbers compare exactly: QVariant's own comparison of doubles is fuzzy.
        const bool same = was.value.type() == QVariant::Double && now.value.type() == QVariant::Double
                              ? was.value.toDouble() == now.value.toDouble()
                              : was.value == now.value;
        if (same)
            continue;
        const QString label = m_fieldLabels.value(was.key, was.key);
        if (was.width > 0) {
            changes.append(tr("%1: cut to the %2 bytes its field of the run file holds.").arg(label).arg(was.width));
        } else {
            const QString stored = now.value.type() == QVariant::Double ? numberText(now.value.toDouble())
                                                                         : now.value.toString();
            changes.append(tr("%1: saved as %2, as its field of the run file holds it.").arg(label, stored));
        }
    }
    return changes;
}

bool Notes::writeBlock(BlockOrigin &origin)
{
    const auto refuse = [](const QString &why) {
        UserPrompts::current().tell(tr("The notes could not be saved into the run file.\n%1").arg(why),
                                    UserPrompts::Icon::Critical);
        return false;
    };
    // Only a block that was read whole right behind the end marker is overwritten: anything
    // else could land on the run's data or past its end.
    if (!origin.complete || origin.offset < 2) {
        qDebug() << "could not seek postion";
        return refuse(tr("The notes block of this run was not read completely."));
    }
    QFile file(origin.path);
    // Never creates a file: a run moved or deleted since it was read is not re-created empty.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        qDebug() << "Could not open file";
        if (!QFileInfo::exists(origin.path))
            return refuse(tr("The run file has changed since it was read. Open it again to edit its notes."));
        return refuse(file.errorString());
    }
    // The file must still be the one that was read: same size and time, the end marker just
    // before the block and the block as it was read or last written.
    const QFileInfo info(origin.path);
    const int length = origin.bytes.size();
    QByteArray onDisk;
    if (file.size() == origin.fileSize && info.lastModified() == origin.modified && file.seek(origin.offset - 2))
        onDisk = file.read(2 + length);
    if (onDisk.size() != 2 + length || onDisk.left(2) != QByteArray("\xF0\xF0", 2) || onDisk.mid(2) != origin.bytes) {
        qWarning() << "Notes not saved: the run file changed since it was read:" << origin.path;
        return refuse(tr("The run file has changed since it was read. Open it again to edit its notes."));
    }
    const QByteArray block = blockFor(origin.bytes);
    if (!file.seek(origin.offset) || file.write(block) != block.size() || !file.flush()) {
        const QString error = file.errorString();
        file.close();
        return refuse(error);
    }
    file.close();
    origin.bytes = block;
    const QFileInfo written(origin.path);
    origin.modified = written.lastModified();
    return true;
}

bool Notes::hasUnsavedEdits()
{
    {
        QMutexLocker lock(&m_originLock);
        if (m_readInProgress || m_shown.bytes.isEmpty())
            return false;
    }
    gatherEdits();
    // A field whose text could not be taken holds an edit the file does not.
    return !m_refusedEdits.isEmpty() || modelDiffersFromFile();
}

bool Notes::modelDiffersFromFile() const
{
    QMutexLocker lock(&m_originLock);
    // While a read fills the model, what it holds is the read's, not the user's; a block not
    // read whole is never written, so there is nothing to save.
    if (m_readInProgress || m_shown.bytes.isEmpty() || !m_shown.complete || m_shown.offset < 2)
        return false;
    return blockFor(m_shown.bytes) != m_shown.bytes;
}

void Notes::discardEdits()
{
    QMutexLocker lock(&m_originLock);
    if (m_readInProgress || m_shown.bytes.isEmpty())
        return;
    const QByteArray block = m_shown.bytes;
    lock.unlock();
    m_refusedEdits.clear();
    if (block.size() == int(sizeof(NotesStruct_v2)))
        fillModel(RunFileRecords::fromBytes<NotesStruct_v2>(block), true);
    else
        fillModel(RunFileRecords::fromBytes<NotesStruct_v3>(block), true);
    Q_EMIT notesDataChanged();
}

bool Notes::settleUnsavedEdits()
{
    {
        QMutexLocker lock(&m_originLock);
        if (m_readInProgress || m_shown.bytes.isEmpty())
            return true;
    }
    if (!hasUnsavedEdits())
        return true;
    UserPrompts::Message question;
    question.title = tr("Unsaved notes");
    question.text = tr("The notes of this run have changes that are not saved.");
    question.informativeText = tr("Save them into the run file?");
    question.icon = UserPrompts::Icon::Warning;
    question.buttons = UserPrompts::Buttons::SaveDiscardCancel;
    switch (UserPrompts::current().askSaveDiscardCancel(question)) {
    case UserPrompts::Choice::Save:
        // A refused save has told why; the run and the edits stay.
        return saveNotes();
    case UserPrompts::Choice::Discard:
        discardEdits();
        return true;
    case UserPrompts::Choice::Cancel:
        break;
    }
    return false;
}
