#pragma once

#include <QtGlobal>

#include <cstring>
#include <vector>

// Numbers as text, written straight into a buffer, byte for byte what QByteArray::number writes
// for the same value and format, without its string conversions. Each returns the end of its
// text and needs MaxChars bytes of room: some write past that end, never past the room.
namespace DecimalText {

constexpr int MaxChars = 32;

// QByteArray::number(value, 'g', 6).
char *significant6(char *out, double value);
// QByteArray::number(raw / 1e7, 'f', 7): a 32-bit integer of 1e-7 units, seven decimals.
char *fixed7(char *out, qint32 raw);
// QByteArray::number(value).
char *unsignedInteger(char *out, quint64 value);
// significant6(millis / 1000.0): a time in milliseconds as seconds, from the integer's digits.
char *millisAsSeconds(char *out, qint32 millis);

// The texts of every value of a 16-bit field, made once for a long conversion and then copied:
// a field repeated millions of times costs a copy instead of a conversion.
class WordTexts
{
public:
    // Bytes write() may copy past the text's end (the buffer needs that much room).
    static constexpr int SlotChars = 15;

    // significant6(qint16(word) / divisor) for every word.
    static WordTexts scaled(double divisor);
    // unsignedInteger(word) for every word.
    static WordTexts unsignedWords();

    char *write(char *out, quint16 word) const
    {
        const Slot &slot = m_slots[word];
        std::memcpy(out, slot.text, SlotChars);
        return out + slot.size;
    }

private:
    struct Slot
    {
        char text[SlotChars];
        quint8 size;
    };
    template<typename Convert>
    static WordTexts made(Convert convert);
    std::vector<Slot> m_slots;
};

} // namespace DecimalText
