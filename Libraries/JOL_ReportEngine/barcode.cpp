/*
 * Keeps the value it is given and asks for an immediate repaint each time one is set.
 */
#include "barcode.h"

#include <QPainter>

BarCode::BarCode(QWidget *parent) : QWidget(parent) {}

BarCode::~BarCode() = default;

void BarCode::setValue(const QString &value)
{
    m_value = value;
    repaint();
}

void BarCode::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawText(QPoint(0, 0), QStringLiteral("NO_BARCODE"));
}
