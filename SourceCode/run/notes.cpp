#include "run/notes.h"

#include "run/rundata.h"

Notes::Notes(RunData *parent)
    : QObject(parent)
    , m_runData(parent)
{
}
