#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The Arabic words of one number: the whole part group by group with the dual, singular,
// accusative and plural forms of the scale words, then the hundredths joined by " و ".
class NumberToArabicWord : public QObject
{
    Q_OBJECT

public:
    explicit NumberToArabicWord(double value);

    QString toWords() const;

private:
    void splitParts();
    // The words of one group below a thousand at a level (0 units, 1 thousands, …; -1 the
    // hundredths).
    QString groupToWords(int group, int level) const;
    QString unitWord(int number) const;

    double value = 0;
    QStringList unitWords;
    QStringList tensWords;
    QStringList hundredWords;
    QStringList scaleDual;
    QStringList scaleDualConstruct;
    QStringList scaleSingular;
    QStringList scaleAccusative;
    QStringList scalePlural;
    // Whole part as the six-significant-digit text of the value shows it; it only picks the
    // construct form of an exact two thousand (2,000,000 is "2e+06" there, so it reads 0).
    quint64 wholePart = 0;
    // Hundredths of the value, and the whole part after rounding them (2.999 is 3 and 0).
    qint32 fractionPart = 0;
    quint64 roundedWhole = 0;
    bool inRange = false;
};
