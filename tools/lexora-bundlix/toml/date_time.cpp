/*
 * Reads TOML date-times with a short-lived reader. The reader works on its own copy of the
 * position and only moves the shared Cursor once the whole value has been checked. The shape of
 * the text decides the path: four digits and '-' start a date, which may go on to a time and an
 * offset; anything else is read as a local time. starts_date_time tests the same two shapes so the
 * parser can choose between this reader and the number reader. Every error spans from the value's
 * start to the end of the run of token characters.
 */
#include "toml/date_time.hpp"

namespace lexora::toml::detail {

namespace {

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

class DateTimeReader {
public:
    explicit DateTimeReader(Cursor& cursor) : cursor_(cursor), start_(cursor.pos()), pos_(start_) {}

    Value read() {
        DateTime dt;
        if (digits_at(pos_, 4) && at(pos_ + 4) == '-') {
            dt.year = number(4);
            expect('-');
            dt.month = number(2);
            expect('-');
            dt.day = number(2);
            // The month is checked before days_in_month is called, so days[month - 1] stays within
            // 0..11.
            if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > days_in_month(dt.year, dt.month)) {
                invalid();
            }
            const int c = at(pos_);
            // A space only separates date and time when a digit follows it. "1979-05-27 # note"
            // therefore stays a local date.
            if (c == 'T' || c == 't' || (c == ' ' && is_digit(at(pos_ + 1)))) {
                ++pos_;
                time(dt);
                offset(dt);
            } else {
                dt.kind = DateTime::Kind::LocalDate;
            }
        } else {
            time(dt);
            dt.kind = DateTime::Kind::LocalTime;
        }
        // Any token character left over makes the whole value invalid, for example "07:32:00x" or
        // "1979-05-27T07:32Z5".
        if (is_token_char(at(pos_))) invalid();
        cursor_.set_pos(pos_);
        return Value{dt, Span{start_, pos_}};
    }

private:
    int at(std::size_t pos) const {
        const std::string_view text = cursor_.text();
        return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1;
    }
    bool digits_at(std::size_t pos, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) {
            if (!is_digit(at(pos + i))) return false;
        }
        return true;
    }
    int number(std::size_t count) {
        if (!digits_at(pos_, count)) invalid();
        int value = 0;
        // This consumes the digits as it converts them: "07" gives 7 and moves the position on by
        // two.
        for (std::size_t i = 0; i < count; ++i) value = value * 10 + (at(pos_++) - '0');
        return value;
    }
    void expect(char c) {
        if (at(pos_) != c) invalid();
        ++pos_;
    }

    void time(DateTime& dt) {
        dt.hour = number(2);
        expect(':');
        dt.minute = number(2);
        if (at(pos_) == ':') {
            ++pos_;
            dt.second = number(2);
            if (at(pos_) == '.') {
                ++pos_;
                if (!is_digit(at(pos_))) invalid();
                // The first fraction digit is worth 100,000,000 ns: ".5" gives 500,000,000 and
                // ".123" gives 123,000,000. After nine digits the scale reaches 0, so any further
                // digits are consumed but add nothing.
                std::uint32_t scale = 100'000'000;
                while (is_digit(at(pos_))) {
                    dt.nanosecond += static_cast<std::uint32_t>(at(pos_++) - '0') * scale;
                    scale /= 10;
                }
            }
        }
        // A second of 60 is accepted.
        if (dt.hour > 23 || dt.minute > 59 || dt.second > 60) invalid();
    }

    void offset(DateTime& dt) {
        const int c = at(pos_);
        if (c == 'Z' || c == 'z') {
            ++pos_;
            dt.kind = DateTime::Kind::OffsetDateTime;
        } else if (c == '+' || c == '-') {
            ++pos_;
            const int hours = number(2);
            expect(':');
            const int minutes = number(2);
            if (hours > 23 || minutes > 59) invalid();
            // For example, "-05:30" gives -(5 × 60 + 30) = -330 minutes.
            dt.offset_minutes = (c == '-' ? -1 : 1) * (hours * 60 + minutes);
            dt.kind = DateTime::Kind::OffsetDateTime;
        } else {
            dt.kind = DateTime::Kind::LocalDateTime;
        }
    }

    [[noreturn]] void invalid() const {
        // The span runs over the token characters from the failing position onward. When that
        // leaves nothing past the start, it covers one character instead, so the error span is
        // never empty.
        std::size_t end = cursor_.token_end(pos_);
        if (end == start_) end = cursor_.char_span(start_).end;
        cursor_.fail("invalid date-time", Span{start_, end});
    }

    Cursor& cursor_;
    std::size_t start_;
    std::size_t pos_;
};

}  // namespace

bool starts_date_time(const Cursor& cursor) {
    const auto d = [&](std::size_t i) { return is_digit(cursor.peek_at(i)); };
    // For example, "1979-" starts a date and "07:" starts a time. Everything else goes to
    // read_number.
    return (d(0) && d(1) && d(2) && d(3) && cursor.peek_at(4) == '-') ||
           (d(0) && d(1) && cursor.peek_at(2) == ':');
}

// A fresh reader is made for each value, so no state carries over between values.
Value read_date_time(Cursor& cursor) { return DateTimeReader(cursor).read(); }

}  // namespace lexora::toml::detail
