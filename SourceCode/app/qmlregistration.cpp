/*
 * Fills the QML modules JolTypes and JolEnums, whose names documents can use once they import
 * them. registerQmlTypes drives the helpers: it first makes pointer types known to Qt's meta-type
 * system, then exposes existing C++ objects as singletons, then adds the chart items and the
 * singletons written as QML documents, and last the enum containers. It hands the shared
 * App::qmlEngine to the root object, so the engine must be set by then. QML resolves type names
 * while it loads a document, so a name registered after that load would be unknown to it.
 */
#include "app/qmlregistration.h"

#include "core/chartsvisibmgr.h"
#include "charts/colorpalette.h"
#include "core/datafields.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "core/qmlprompts.h"
#include "core/settings.h"
#include "app/startup.h"
#include "runfile/runinformations.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/externaltrigger.h"
#include "channels/fastfouriertransform.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "charts/rundatamodel.h"
#include "device/device.h"
#include "export/exportreport.h"
#include "export/exportrun.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/suspwheelsectiondata.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runsfoldermodel.h"
#include "statistics/autotuning.h"
#include "run/selecpreviewcontroller.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"
#include "statistics/suspwheelsectiondata_summary.h"
#include "analysis/comparison.h"
#include "analysis/lapfinder.h"
#include "analysis/leverage.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leveragedatamodel.h"
#include "analysis/mapcharacteristics.h"
#include "analysis/maptrackoverlay.h"
#include "analysis/springcalculator.h"
#include "update/jolupdater.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>

#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QUrl>

namespace {
// Module names as QML import statements spell them, together with version 1.0; changing one here
// breaks each document that imports it.
const char *const Types = "JolTypes";
const char *const Enums = "JolEnums";
// The error QML reports when a document tries to create one of the enum namespaces as an element;
// reading their values is unaffected.
const QString OnlyEnums = QStringLiteral("Error: only enums");

// Publishes all the enums of a namespace's meta-object under one QML name. The name is only a
// qualifier and does not select a single enum, so several names may share a meta-object.
void registerEnumNamespace(const QMetaObject *metaObject, const char *qmlName)
{
    qmlRegisterUncreatableMetaObject(*metaObject, Enums, 1, 0, qmlName, OnlyEnums);
}


// QML and queued calls look types up by name at run time, and a pointer type the meta-type system
// does not know cannot be carried through a property or an argument. Add a type here when a new
// property or invokable method exposes it. Registering the same type again just returns its
// existing id.
void registerPointerTypes()
{
    // Object pointers that travel through properties, signals and invokable methods.
    qRegisterMetaType<Run *>();
    qRegisterMetaType<RunData *>();
    qRegisterMetaType<RunDataModel *>();
    qRegisterMetaType<LapFinder *>();
    qRegisterMetaType<AutoTuning *>();
    qRegisterMetaType<Comparison *>();
    qRegisterMetaType<ExportRun *>();
    qRegisterMetaType<Leverage *>();
    qRegisterMetaType<ExportReport *>();
    qRegisterMetaType<RunHeader *>();
    qRegisterMetaType<Notes *>();
    qRegisterMetaType<MapCharacteristics *>();
    qRegisterMetaType<SelecPreviewController *>();
    qRegisterMetaType<PreviewData *>();
    qRegisterMetaType<ImuPreviewData *>();
    // The one entry that is a value and not an object pointer: the list itself is copied when it
    // travels in a variant or a queued signal.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    // Further members reached from QML by following properties down the tree.
    qRegisterMetaType<Device *>();
    qRegisterMetaType<SpringCalculator *>();
    qRegisterMetaType<JolUpdater *>();
    qRegisterMetaType<RunController *>();
    qRegisterMetaType<SpeedData *>();
    qRegisterMetaType<AccelerometerData *>();
    qRegisterMetaType<BrakesData *>();
    qRegisterMetaType<SuspensionData *>();
    qRegisterMetaType<ExternalTrigger *>();
    qRegisterMetaType<FastFourierTransform *>();
    qRegisterMetaType<Summary *>();
    qRegisterMetaType<SummaryDataManager *>();
    qRegisterMetaType<AxisData *>();
    qRegisterMetaType<SuspWheelSectionData_Summary *>();
    qRegisterMetaType<HeaderDataManager *>();
    qRegisterMetaType<LeverageDataModel *>();
    qRegisterMetaType<InterpolationModel *>();
    qRegisterMetaType<NotesDataManager *>();
    qRegisterMetaType<SuspWheelSectionData *>();
}

// A QML document that holds UI state, created by the engine on first use and owned by it.
void registerDocumentSingleton(const char *qmlName, const QString &file)
{
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/SourceCode/QML/Config/") + file), Types, 1, 0, qmlName);
}

// Chart item types and the documents that hold UI-only state. The documents import both
// modules, so they are registered before any document is loaded.
void registerItemTypesAndDocuments()
{
    // Series take any table model, the run's or a small one declared in QML.
    qmlRegisterAnonymousType<QAbstractItemModel>(Types, 1);
    // Named types can be created as elements, a new instance each time; the anonymous type above
    // can only serve as the type of a property or argument.
    qmlRegisterType<JolChart>(Types, 1, 0, "JolChart");
    qmlRegisterType<JolAxis>(Types, 1, 0, "JolAxis");
    qmlRegisterType<JolChartItem>(Types, 1, 0, "JolChartItem");
    // The runs browser's folder listing.
    qmlRegisterType<RunsFolderModel>(Types, 1, 0, "RunsFolderModel");
    // The map's track where the scene graph draws no map polylines.
    qmlRegisterType<MapTrackOverlay>(Types, 1, 0, "MapTrackOverlay");

    registerDocumentSingleton("JolSM", QStringLiteral("JolStateMachine.qml"));
    registerDocumentSingleton("UiSettings", QStringLiteral("UiSettings.qml"));
    registerDocumentSingleton("SelecMgr", QStringLiteral("Controllers/SelectionManager.qml"));
    registerDocumentSingleton("UiLogic", QStringLiteral("UiLogic.qml"));
}
} // namespace

void registerQmlTypes()
{
    registerPointerTypes();

    // The root object first: building it creates the shared singletons the others look up.
    Jol *jol = Jol::instance(App::qmlEngine.data());
    // The engine uses these existing objects without taking ownership. Qt requires each to live on
    // the engine's thread and lets only one engine use it, so a second engine could not share
    // these registrations.
    qmlRegisterSingletonInstance(Types, 1, 0, "Jol", jol);
    qmlRegisterSingletonInstance(Types, 1, 0, "JolSettings", Settings::instance());
    qmlRegisterSingletonInstance(Types, 1, 0, "CppUiLogic", CppUiLogic::instance());
    qmlRegisterSingletonInstance(Types, 1, 0, "ChartsVisibMgr", ChartsVisibMgr::instance());
    qmlRegisterSingletonInstance(Types, 1, 0, "FeatureMgr", FeaturesManager::instance());
    // Built here and not fetched from an accessor, so a second call of this function would make
    // another one.
    qmlRegisterSingletonInstance(Types, 1, 0, "Prompts", new QmlPrompts(jol));
    // Created here at the latest, so the stored colours are read at start-up.
    qmlRegisterSingletonInstance(Types, 1, 0, "Palette", ColorPalette::instance());
    // Reads the same ColorPalette object that QML now sees as Palette, so widgets and QML take
    // their colours from one source.
    applyPaletteToWidgets();

    registerItemTypesAndDocuments();

    qmlRegisterUncreatableType<DataFields>(Enums, 1, 0, "DataFields",
                                           QStringLiteral("DataFields is an enum container"));
    registerEnumNamespace(&GlobalEnums::staticMetaObject, "JolViews");
    // FwVersion and DeviceType expose the same meta-object, so an enum value of RunInformations_NS
    // can be reached through either name; the SuspensionTravel_NS and AutoTuning_NS names below
    // work alike.
    registerEnumNamespace(&RunInformations_NS::staticMetaObject, "FwVersion");
    registerEnumNamespace(&RunInformations_NS::staticMetaObject, "DeviceType");
    registerEnumNamespace(&MapCharacteristics_NS::staticMetaObject, "MapChars");
    registerEnumNamespace(&SuspensionTravel_NS::staticMetaObject, "SuspTravelType");
    registerEnumNamespace(&SuspensionTravel_NS::staticMetaObject, "SuspTravelUnit");
    registerEnumNamespace(&ExportRun_NS::staticMetaObject, "ExportRunType");
    registerEnumNamespace(&AutoTuning_NS::staticMetaObject, "RiderLevel");
    registerEnumNamespace(&AutoTuning_NS::staticMetaObject, "Discipline");
    registerEnumNamespace(&AutoTuning_NS::staticMetaObject, "Terrain");
}
