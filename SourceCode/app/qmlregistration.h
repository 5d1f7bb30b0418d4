#pragma once

// Makes the object model visible to QML through the modules "JolTypes" and "JolEnums".
// Runs once, after the engine exists and before the main document is loaded.
void registerQmlTypes();
