/*
 * Only hands the run to QObject as the owning parent.
 */
#include "statistics/selecpreviewcontroller.h"

#include "run/run.h"

SelecPreviewController::SelecPreviewController(Run *parent)
    : QObject(parent)
{
}
