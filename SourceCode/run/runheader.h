#pragma once

#include <QObject>

class HeaderDataManager;

// Header of the open run as QML sees it.
class RunHeader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(HeaderDataManager *headerData READ headerData CONSTANT)

public:
    explicit RunHeader(QObject *parent = nullptr);

    HeaderDataManager *headerData() const;

private:
    HeaderDataManager *m_headerData = nullptr;
};
