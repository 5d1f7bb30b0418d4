#include "run/runmode_car.h"

RunMode_Car::RunMode_Car(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void RunMode_Car::decode()
{
}
