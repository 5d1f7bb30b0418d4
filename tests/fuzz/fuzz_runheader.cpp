// libFuzzer target of a run file's header and notes records: the header read as a file's
// start is (RunFileRecords::readHeaderRecord), handed to the run's header as a read does
// (RunHeader::setHeader), then the bytes after the header record taken as the notes block of
// that generation and handed to the run's notes (Notes::setNotesStruct), missing values and
// all. Input: a run file's start, or a whole small one.
#include "fuzzrun.h"
#include "fuzzsupport.h"
#include "runfile/fileheaders.h"
#include "runfile/notesrecords.h"
#include "runfile/runinformations.h"

#include <QBuffer>
#include <QCoreApplication>

namespace {
fuzzsupport::ReadOnlyRun *g_headerRun = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    fuzzsupport::prepareEnvironment();
    fuzzsupport::application<QCoreApplication>((*argv)[0]);
    fuzzsupport::serialWork();
    g_headerRun = new fuzzsupport::ReadOnlyRun;
    UserPrompts::install(new fuzzsupport::SilentPrompts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const RunFileRecords::HeaderRecord header = RunFileRecords::readHeaderRecord(device);
    RunController *controller = g_headerRun->controller();
    controller->setReadEpoch(controller->readEpoch() + 1);
    controller->setFwVersion_E(header.fwVersion);
    g_headerRun->header()->setHeader(header.record, header.fwVersion);

    const QByteArray rest = bytes.mid(int(qMin<qint64>(header.dataOffset, size)));
    if (header.fwVersion == RunInformations_NS::V2_0 || header.fwVersion == RunInformations_NS::V2_X)
        g_headerRun->notes()->setNotesStruct(QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v2>(rest)));
    else
        g_headerRun->notes()->setNotesStruct(QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v3>(rest)));
    return 0;
}
