/*
 * Adds the number found in a column band of each row in a range and hands the total over as text.
 * Each row's band is cut from its bytes or characters, reduced to number text and added to one of
 * two running magnitudes, chosen by its sign. The two are only set against each other when the
 * text is asked for: the smaller is subtracted from the larger, and rounding happens once, on that
 * difference. Digits are kept as small integers in vectors, so no step goes through floating
 * point.
 */
#include "ops/columns/TotalColumn.h"

#include <algorithm>

#include "core/ExtractNumber.h"
#include "ops/columns/CopyColumn.h"
#include "ops/columns/RowText.h"

namespace tabulex::ops {

namespace {

constexpr std::size_t kSignificantDigits = 15;
constexpr int kLargestFixedExponent = 14;   // below 10^15
constexpr int kSmallestFixedExponent = -4;  // from 0.0001

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A magnitude's value as its decimal digits, most significant first, and how many of them
// stand after the decimal point.
struct Digits {
    std::string digits;
    std::size_t scale = 0;
};

// Whole digits read from the units up, fraction digits from the tenths down, both padded with
// zeros to the given lengths.
int digitAt(const std::vector<unsigned char>& v, std::size_t i)
{
    return i < v.size() ? v[i] : 0;
}

// Returns -1, 0 or 1. The first differing digit from the most significant end decides, so whole
// digits are walked from the highest index down and fraction digits from index 0 up. Vectors of
// unequal length need no alignment because digitAt reads missing places as 0.
int compare(const std::vector<unsigned char>& aw, const std::vector<unsigned char>& af,
            const std::vector<unsigned char>& bw, const std::vector<unsigned char>& bf)
{
    const std::size_t wholeLength = std::max(aw.size(), bw.size());
    for (std::size_t i = wholeLength; i-- > 0;)
        if (digitAt(aw, i) != digitAt(bw, i))
            return digitAt(aw, i) < digitAt(bw, i) ? -1 : 1;
    const std::size_t fractionLength = std::max(af.size(), bf.size());
    for (std::size_t i = 0; i < fractionLength; ++i)
        if (digitAt(af, i) != digitAt(bf, i))
            return digitAt(af, i) < digitAt(bf, i) ? -1 : 1;
    return 0;
}

// a - b for a >= b, as digits.
Digits subtract(const std::vector<unsigned char>& aw, const std::vector<unsigned char>& af,
                const std::vector<unsigned char>& bw, const std::vector<unsigned char>& bf)
{
    const std::size_t scale = std::max(af.size(), bf.size());
    const std::size_t wholeLength = std::max(aw.size(), bw.size());
    std::string reversed;  // least significant first
    reversed.reserve(scale + wholeLength);
    int borrow = 0;
    // Works from the least significant digit up, which is why both loops below run towards larger
    // places. For 5 - 0.25 the steps give 5, 7, 4, reversed to "475" with scale 2. With a >= b no
    // borrow is left after the last whole digit; swapped arguments would lose it.
    auto step = [&](int x, int y) {
        int d = x - y - borrow;
        borrow = d < 0;
        reversed += static_cast<char>('0' + d + 10 * borrow);
    };
    for (std::size_t i = scale; i-- > 0;)
        step(digitAt(af, i), digitAt(bf, i));
    for (std::size_t i = 0; i < wholeLength; ++i)
        step(digitAt(aw, i), digitAt(bw, i));
    std::reverse(reversed.begin(), reversed.end());
    return {std::move(reversed), scale};
}

// Rounds to 15 significant digits and writes the number as the total field shows it.
std::string format(Digits d, bool negative)
{
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    std::string digits = d.digits.substr(first);
    // The power of ten of the first significant digit; dropping leading zeros leaves scale as it
    // was. "12345" with scale 1 gives 5 - 1 - 1 = 3, for 1234.5.
    long long exponent = static_cast<long long>(digits.size()) - 1 - static_cast<long long>(d.scale);
    if (digits.size() > kSignificantDigits) {
        const bool up = digits[kSignificantDigits] >= '5';
        digits.resize(kSignificantDigits);
        if (up) {
            std::size_t i = digits.size();
            // Trailing nines turn to zeros until a digit can take the carry. If all 15 were nines,
            // a 1 goes in front and the exponent rises, so 999999999999999.5 becomes 1E15. The
            // notation is therefore chosen after rounding.
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // At least one digit remains, since the first is not zero. Zeros of the whole part dropped
    // here are put back below from the exponent.
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = negative ? "-" : "";
    if (exponent > kLargestFixedExponent || exponent < kSmallestFixedExponent) {
        out += digits[0];
        if (digits.size() > 1)
            out.append(".").append(digits, 1);
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        // Exponent -4 with digits "12" writes three zeros after the point: 0.00012.
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
        return out;
    }
    const auto wholeLength = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= wholeLength)
        return out.append(digits).append(wholeLength - digits.size(), '0');
    return out.append(digits, 0, wholeLength).append(".").append(digits, wholeLength);
}

// The band of a row: S = 0 is read as column 1 and keeps the band's width E - S.
struct BandSpan {
    std::size_t begin;
    std::size_t length;
};

// Needs S < E, since a negative width would wrap to a huge length in the cast. S = 0, E = 5 gives
// columns 1 to 5, while S = 1, E = 5 gives columns 1 to 4.
BandSpan bandSpan(const TotalColumnParams& p)
{
    const auto begin = static_cast<std::size_t>(std::max(p.start, 1LL) - 1);
    return {begin, static_cast<std::size_t>(p.end - p.start)};
}

// The number in the band of a row's text (its ASCII bytes or its characters).
template <class View>
std::string bandNumber(View line, BandSpan band)
{
    // A row that ends before the band gives an empty text, which the caller skips; the check also
    // keeps the cut from starting past the end of the row.
    return band.begin >= line.size() ? std::string() : extractNumber(line.substr(band.begin, band.length));
}

}  // namespace

std::string notANumberMessage(std::string_view text)
{
    std::string out(1, '\'');
    out.append(text).append("' is not a valid floating point value");
    return out;
}

void DecimalSum::Magnitude::add(std::string_view wholeDigits, std::string_view fractionDigits)
{
    // The stored fraction only grows. The loop below starts at the new number's last place, as any
    // longer stored digits stay unchanged.
    if (fraction.size() < fractionDigits.size())
        fraction.resize(fractionDigits.size(), 0);
    int carry = 0;
    for (std::size_t i = fractionDigits.size(); i-- > 0;) {
        const int d = fraction[i] + (fractionDigits[i] - '0') + carry;
        carry = d >= 10;
        fraction[i] = static_cast<unsigned char>(d - 10 * carry);
    }
    const std::size_t n = wholeDigits.size();
    // Goes on past the new number's digits while a carry remains, adding a place when needed.
    // Adding 0.75 to 9.5 leaves a carry from the tenths, which turns the 9 into 0 and appends a 1:
    // 10.25.
    for (std::size_t k = 0; k < n || carry; ++k) {
        if (k == whole.size())
            whole.push_back(0);
        const int d = whole[k] + carry + (k < n ? wholeDigits[n - 1 - k] - '0' : 0);
        carry = d >= 10;
        whole[k] = static_cast<unsigned char>(d - 10 * carry);
    }
}

bool DecimalSum::add(std::string_view number)
{
    const bool negative = !number.empty() && number.front() == '-';
    if (negative)
        number.remove_prefix(1);
    const std::size_t point = number.find('.');
    std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // Both parts are checked before either magnitude is touched, so a refused text leaves the sum
    // as it was. A second '.' lands in the fraction and fails the digit test there.
    if (whole.size() + fraction.size() == 0 || !std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), isDigit))
        return false;
    // Leading zeros would only lengthen the stored whole part. For a part of zeros alone the
    // search returns npos, and the min then empties it.
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    (negative ? negative_ : positive_).add(whole, fraction);
    return true;
}

std::string DecimalSum::text() const
{
    const Magnitude& p = positive_;
    const Magnitude& n = negative_;
    // subtract needs the larger magnitude first. Equal magnitudes take this branch and come out as
    // "0".
    if (compare(p.whole, p.fraction, n.whole, n.fraction) >= 0)
        return format(subtract(p.whole, p.fraction, n.whole, n.fraction), false);
    return format(subtract(n.whole, n.fraction, p.whole, p.fraction), true);
}

Outcome runTotalColumn(Session& session, const TotalColumnParams& p,
                       const std::function<void(const std::string& total)>& showTotal)
{
    OperationRunner runner(session, Unflagged);
    const RowView& rows = runner.prepareView();
    if (!runner.restrain())
        return runner.unrestrained();
    // Checked before bandSpan, which relies on a positive width.
    if (p.start >= p.end) {
        session.host().warn(kColumnOrderMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    const BandSpan band = bandSpan(p);
    DecimalSum sum;
    // The range of a text without rows ends before its first row.
    const auto end = static_cast<std::size_t>(runner.lastRow() + 1);
    runner.beginWalk(runner.lastRow() + 1);
    Line buffer;
    for (std::size_t i = runner.firstRow(); i < end; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        const std::string number = withRowText(rows, i, buffer, [&](auto line) { return bandNumber(line, band); });
        // An empty text is skipped here because add would refuse it. The first unreadable number
        // ends the run, so no partial total reaches showTotal.
        if (!number.empty() && !sum.add(number)) {
            session.host().error(notANumberMessage(number));
            runner.abandon();
            return Outcome::Refused;
        }
    }
    const std::string total = sum.text();
    // The text is only read: nothing is written back.
    runner.abandon();
    // An empty callback is allowed; calling it without this test would throw. When no row held a
    // number the total passed on is "0".
    if (showTotal)
        showTotal(total);
    return Outcome::Completed;
}

}  // namespace tabulex::ops
