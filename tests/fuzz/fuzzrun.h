#pragma once
// The reading side of one run without the calculation pipeline: the reader, header, notes and
// run modes of the product over a run record that holds only them, so that a fuzz input costs
// the parse and nothing built above it.
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "core/userprompts.h"
#include "runfile/notes.h"
#include "runfile/runcontroller.h"
#include "runfile/runheader.h"
#include "runfile/runrecord.h"

#include <QMetaProperty>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <utility>

namespace fuzzsupport {

class ReadOnlyRun final : public RunRecord
{
public:
    ReadOnlyRun()
    {
        m_controller = new RunController(this, nullptr);
        m_header = new RunHeader(nullptr, this);
        m_notes = new Notes(this, nullptr);
    }
    ~ReadOnlyRun()
    {
        delete m_notes;
        delete m_header;
        delete m_controller;
    }
    ReadOnlyRun(const ReadOnlyRun &) = delete;
    ReadOnlyRun &operator=(const ReadOnlyRun &) = delete;
    RunController *controller() const override { return m_controller; }
    RunHeader *header() const override { return m_header; }
    Notes *notes() const override { return m_notes; }
    QUrl runPath() const override { return m_path; }
    void setRunPath(const QUrl &path) override { m_path = path; }
    QString localRunPath() const override { return m_path.isLocalFile() ? m_path.toLocalFile() : QString(); }
    quint64 loadEpoch() const override { return m_controller->readEpoch(); }
    void readWhenIdle(std::function<void()> read) override { read(); }
    // The targets call the reader's steps themselves: nothing here starts a read of its own.
    void openRunAsync(const QUrl &, bool) override {}
    void clearOptionalSensors() override {}
    void setBrakeSensorKind(int, const QString &) override {}

private:
    RunController *m_controller = nullptr;
    RunHeader *m_header = nullptr;
    Notes *m_notes = nullptr;
    QUrl m_path;
};

// The writable properties of the shared singletons a read writes (device type, labels, product
// name, features), taken once and put back after every input. An input then leaves the heap as
// it found it: libFuzzer's leak check, which runs on every input that ends with more
// allocations than frees, stays for inputs that really lose memory.
class SharedState
{
public:
    SharedState()
    {
        for (QObject *object : objects()) {
            const QMetaObject *meta = object->metaObject();
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (property.isWritable())
                    m_values.append({object, {property, property.read(object)}});
            }
        }
    }
    void restore() const
    {
        for (const auto &value : m_values) {
            if (value.second.first.read(value.first) != value.second.second)
                value.second.first.write(value.first, value.second.second);
        }
    }

private:
    static QVector<QObject *> objects() { return {CppUiLogic::instance(), FeaturesManager::instance()}; }
    QVector<std::pair<QObject *, std::pair<QMetaProperty, QVariant>>> m_values;
};

// Answers nothing: no file is chosen unless a save path is set, every question is declined,
// messages are dropped.
class SilentPrompts final : public UserPrompts
{
public:
    using UserPrompts::tell;
    QString savePath;
    QString askSavePath(const FileRequest &) override { return savePath; }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    void tell(const Message &) override {}
};

} // namespace fuzzsupport
