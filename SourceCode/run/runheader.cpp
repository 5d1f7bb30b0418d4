/*
 * Creates one header values object as its Qt child and hands out its pointer.
 */
#include "run/runheader.h"

#include "run/headerdatamanager.h"

RunHeader::RunHeader(QObject *parent)
    : QObject(parent)
    , m_headerData(new HeaderDataManager(this))
{
}

HeaderDataManager *RunHeader::headerData() const
{
    return m_headerData;
}
