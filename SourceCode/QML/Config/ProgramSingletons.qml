import QtQml 2.15
import JolTypes 1.0

// The program's singletons, for the UI-state documents. Those documents are singletons of the
// module "JolTypes" themselves: importing it would make each depend on itself, a cycle the
// type loader reports. They create this object when first used instead, once every document
// of the module is loaded.
QtObject {
    readonly property QtObject jol: Jol
    readonly property QtObject cppUiLogic: CppUiLogic
    readonly property QtObject jolSettings: JolSettings
    readonly property QtObject jolSM: JolSM
}
