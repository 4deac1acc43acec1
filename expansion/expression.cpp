#include "expansion/expression.hpp"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "expansion/typed_text.hpp"

namespace expansion {

namespace {

// Thrown by the parser and caught in ParseExpression, so that no level of the recursion has to
// test for an error from the one below.
struct Failure {
  ExpressionError error;
};

// a / b in lowest terms, the denominator monic. b is not zero.
RationalFunction Reduced(const Polynomial& a, const Polynomial& b) {
  if (a.IsZero()) return {Polynomial{}, Polynomial::Constant(1)};
  if (a.Degree() == 0 || b.Degree() == 0) {
    // Their greatest common divisor is 1: the common case of a polynomial
    // typed term by term, without a Gcd each time.
    const Rational lead = b.Leading();
    return {(1 / lead) * a, (1 / lead) * b};
  }
  const Polynomial g = Gcd(a, b);
  Polynomial n = Divide(a, g).quotient;
  Polynomial d = Divide(b, g).quotient;
  const Rational lead = d.Leading();
  return {(1 / lead) * n, (1 / lead) * d};
}

// What the last factor read ends in: a number after it is a product only
// after nothing of these (2S, 3(S+1)); after them it is refused.
enum class Ending { Number, Variable, Group, Power };

// A product written right after "/" (1/S(S+1)), from the first byte of its
// first factor to the byte past its last one, in the plain text.
struct Run {
  std::size_t first;
  std::size_t past;
};

class Parser {
 public:
  // bind: read a product written right after "/" as the whole divisor
  // (1/S(S+1) as 1/(S(S+1))), noting each such product in runs().
  Parser(std::string_view typed, const PlainText& plain, bool bind)
      : typed_(typed), text_(plain.text), plain_(plain), bind_(bind) {}

  const std::vector<Run>& runs() const { return runs_; }

  // Expression stops without complaint at the first character it can't use, so the text is valid
  // only if nothing but blanks is left after it.
  RationalFunction Whole() {
    SkipBlanks();
    if (pos_ == text_.size()) Fail("espressione vuota", pos_);
    RationalFunction f = Expression();
    SkipBlanks();
    if (pos_ != text_.size()) {
      if (text_[pos_] == ')') Fail("\")\" senza la sua \"(\"", pos_);
      FailUnexpected("manca un operatore prima di questo punto");
    }
    return f;
  }

 private:
  // The column, in the typed text, of the byte at `at` of the plain one.
  std::size_t Column(std::size_t at) const { return CharacterColumn(typed_, plain_.from[at]); }

  [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
    Failure failure;
    failure.error.column = Column(at);
    failure.error.caret = true;
    failure.error.message = "errore di sintassi alla colonna " + std::to_string(failure.error.column) + ": " + what;
    throw failure;
  }

  [[noreturn]] void FailAt(const std::string& what, std::size_t at) const {
    Failure failure;
    failure.error.column = Column(at);
    failure.error.caret = true;
    failure.error.message = what + " (colonna " + std::to_string(failure.error.column) + ")";
    throw failure;
  }

  // A character where the grammar cannot go on: said of a character that
  // has no place anywhere, `otherwise` of one out of place.
  [[noreturn]] void FailUnexpected(const std::string& otherwise) const {
    // The cursor must be on a character: callers deal with the end of the text first.
    const char c = text_[pos_];
    if (c == ',') Fail("la virgola non \u00e8 ammessa: i decimali si scrivono con il punto", pos_);
    if (std::string_view("Ss0123456789.+-*/^() \t").find(c) == std::string_view::npos) {
      Fail("carattere non ammesso", pos_);
    }
    Fail(otherwise, pos_);
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  // Moves past blanks but not past c; after a true answer the cursor rests on c and the caller
  // steps over it.
  bool Peek(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Tells whether a factor follows with no operator, as in "2S" or "S(S+1)". Signs are left out,
  // so that "S-1" stays a difference and not S times -1.
  bool StartsPrimary() {
    SkipBlanks();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    return IsDigit(c) || c == '.' || c == 'S' || c == 's' || c == '(';
  }

  // Every polynomial made along the way stays within the limits, so that
  // no input can take long or much memory.
  RationalFunction Checked(RationalFunction f, std::size_t at) const {
    // The caret goes to at, which for an operation is its operator, or the start of the right-hand
    // factor when the product sign is left out.
    if (f.numerator.Degree() > MaxDegree || f.denominator.Degree() > MaxDegree) {
      FailAt("grado troppo alto: i polinomi possono arrivare al grado " + std::to_string(MaxDegree), at);
    }
    if (CoefficientBits(f.numerator) > MaxBits || CoefficientBits(f.denominator) > MaxBits) {
      FailAt("numeri troppo grandi: i coefficienti superano " + std::to_string(MaxBits) + " bit", at);
    }
    return f;
  }

  // Over the least common denominator, so that a sum of partial fractions
  // keeps the degree of the function it writes.
  RationalFunction Sum(const RationalFunction& a, const RationalFunction& b, bool subtract, std::size_t at) const {
    const Polynomial nb = subtract ? -b.numerator : b.numerator;
    // With monic denominators in lowest terms, equal ones compare equal, and this case needs no
    // common multiple.
    if (a.denominator == b.denominator) return Checked(Reduced(a.numerator + nb, a.denominator), at);
    const Polynomial common = Gcd(a.denominator, b.denominator);
    const Polynomial a_factor = Divide(b.denominator, common).quotient;  // lcm = a.denominator * a_factor
    const Polynomial b_factor = Divide(a.denominator, common).quotient;
    // For 1/(S+1) + 1/(S+1)^2 the common part is S+1, so a_factor is S+1 and b_factor is 1. The
    // sum is (S+2)/(S+1)^2, of degree 2, where plain cross-multiplying would reach degree 3.
    const RationalFunction s = Checked({a.numerator * a_factor + nb * b_factor, a.denominator * a_factor}, at);
    return Checked(Reduced(s.numerator, s.denominator), at);
  }

  RationalFunction Product(const RationalFunction& a, const RationalFunction& b, std::size_t at) const {
    // Checked before reducing as well, which bounds the polynomials given to Gcd. A product over
    // the limits is therefore refused even if its factors would cancel.
    const RationalFunction p = Checked({a.numerator * b.numerator, a.denominator * b.denominator}, at);
    return Checked(Reduced(p.numerator, p.denominator), at);
  }

  RationalFunction Quotient(const RationalFunction& a, const RationalFunction& b, std::size_t at) const {
    // The arithmetic is exact, so a divisor such as (S-S) is found to be precisely zero. Without
    // this test Reduced would get a zero denominator.
    if (b.numerator.IsZero()) FailAt("denominatore nullo: divisione per zero", at);
    const RationalFunction q = Checked({a.numerator * b.denominator, a.denominator * b.numerator}, at);
    return Checked(Reduced(q.numerator, q.denominator), at);
  }

  RationalFunction Expression() {
    RationalFunction f = Term();
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) return f;
      const std::size_t at = pos_;
      const bool subtract = text_[pos_] == '-';
      ++pos_;
      // Folding each term into f as it comes makes the operators group from the left: "1-2-3" is
      // (1-2)-3.
      f = Sum(f, Term(), subtract, at);
    }
  }

  RationalFunction Term() {
    Ending end = Ending::Number;
    RationalFunction f = Factor(end);
    for (;;) {
      SkipBlanks();
      const std::size_t at = pos_;
      if (Peek('*') || Peek('/')) {
        const bool divide = text_[pos_] == '/';
        ++pos_;
        SkipBlanks();
        if (pos_ == text_.size()) Fail("manca un fattore dopo \"" + std::string(1, text_[at]) + "\"", pos_);
        const std::size_t first = pos_;
        RationalFunction g = Factor(end);
        if (divide && bind_) {
          bool product = false;
          while (StartsPrimary()) {
            const std::size_t joined = pos_;
            RefuseNumberAfter(end);
            g = Product(g, Factor(end), joined);
            product = true;
          }
          if (product) runs_.push_back({first, factor_end_});
        }
        f = divide ? Quotient(f, g, at) : Product(f, g, at);
      } else if (StartsPrimary()) {
        RefuseNumberAfter(end);
        f = Product(f, Factor(end), at);
      } else {
        return f;
      }
    }
  }

  // A number written right after a factor, with no operator between: a
  // product only after nothing of `end`'s kinds. Right after S or ")" it is
  // more likely an exponent without its "^" (S2, (S+1)2), after a blank an
  // operator left out (S^2 2S+5, which is also what a "+" read as a blank
  // makes of S^2+2S+5).
  void RefuseNumberAfter(Ending end) {
    const char c = text_[pos_];
    if (!IsDigit(c) && c != '.') return;
    if (end == Ending::Number) Fail("manca un operatore tra due numeri", pos_);
    std::size_t past = pos_;
    while (past < text_.size() && IsDigit(text_[past])) ++past;
    const bool whole = past > pos_ && (past == text_.size() || !KeptWithANumber(text_[past]));
    if (pos_ > factor_end_ || end == Ending::Power || !whole) {
      Fail("manca un + o un * prima di questo numero?", pos_);
    }
    const std::string n(text_.substr(pos_, past - pos_));
    const std::string before = TypedBetween(factor_start_, factor_end_);
    const std::string after = end == Ending::Variable ? before : "\")\"";
    if (before.size() > 40) Fail("numero subito dopo " + after + ": forse manca un ^ o un * prima di esso?", pos_);
    Fail("numero subito dopo " + after + ": forse " + before + "^" + n + " o " + n + before + "?", pos_);
  }

  // A character that would make the digits before it part of a number
  // that is not whole.
  static bool KeptWithANumber(char c) { return c == '.' || c == 'e' || c == 'E'; }

  // The typed text of the plain bytes first ... past - 1.
  std::string TypedBetween(std::size_t first, std::size_t past) const {
    const std::size_t from = plain_.from[first];
    return std::string(typed_.substr(from, plain_.past[past - 1] - from));
  }

  RationalFunction Factor(Ending& end) {
    SkipBlanks();
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      const bool negative = text_[pos_] == '-';
      ++pos_;
      Nest();
      RationalFunction f = Factor(end);
      --depth_;
      if (negative) f.numerator = -f.numerator;
      return f;
    }
    return Power(end);
  }

  // Signs and parentheses are the two ways the grammar re-enters itself, and both pass here, which
  // bounds the call stack. Callers lower depth_ again on success; a failure ends the parse, so the
  // count no longer matters.
  void Nest() {
    if (++depth_ > MaxNesting) FailAt("troppi livelli annidati (al pi\u00f9 " + std::to_string(MaxNesting) + ")", pos_);
  }

  [[noreturn]] void FailExponent(std::size_t start, std::size_t at) const {
    FailAt("non \u00e8 un rapporto di polinomi in S: l'esponente dopo \"^\" deve essere un numero intero scritto "
           "con le sole cifre, anche negativo (S^2, (S+1)^-1)",
           start < text_.size() ? start : at);
  }

  // "^" and a whole exponent: digits, after a sign or not, in parentheses
  // or not (S^2, S^-1, S^(-1)).
  RationalFunction Power(Ending& end) {
    RationalFunction f = Primary(end);
    while (Peek('^')) {
      const std::size_t at = pos_;
      ++pos_;
      SkipBlanks();
      const std::size_t start = pos_;
      const bool parenthesised = pos_ < text_.size() && text_[pos_] == '(';
      if (parenthesised) {
        ++pos_;
        SkipBlanks();
      }
      bool negative = false;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
        negative = text_[pos_] == '-';
        ++pos_;
        SkipBlanks();
      }
      const std::size_t digits = pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      if (pos_ == digits || (pos_ < text_.size() && KeptWithANumber(text_[pos_]))) {
        pos_ = start;
        FailExponent(start, at);
      }
      const std::size_t past = pos_;
      if (parenthesised) {
        if (!Peek(')')) {
          pos_ = start;
          FailExponent(start, at);
        }
        ++pos_;
      }
      // Digits are counted, never accumulated past the limit.
      std::size_t first = digits;
      while (first + 1 < past && text_[first] == '0') ++first;
      int n = 0;
      for (std::size_t i = first; i < past && n <= MaxExponent; ++i) n = n * 10 + (text_[i] - '0');
      if (past - first > 3 || n > MaxExponent) {
        FailAt("esponente troppo grande: al pi\u00f9 " + std::to_string(MaxExponent), start);
      }
      if (negative && n > 0) {
        if (f.numerator.IsZero()) FailAt("denominatore nullo: divisione per zero", at);
        f = Reduced(f.denominator, f.numerator);
      }
      // Judged before the power is made: its degree and the size of its
      // coefficients grow n times.
      const auto times = static_cast<std::size_t>(n);
      if (f.numerator.Degree() * n > MaxDegree || f.denominator.Degree() * n > MaxDegree) {
        FailAt("grado troppo alto: i polinomi possono arrivare al grado " + std::to_string(MaxDegree), at);
      }
      if (CoefficientBits(f.numerator) * times > MaxBits || CoefficientBits(f.denominator) * times > MaxBits) {
        FailAt("numeri troppo grandi: i coefficienti superano " + std::to_string(MaxBits) + " bit", at);
      }
      f = Checked({expansion::Power(f.numerator, n), expansion::Power(f.denominator, n)}, at);
      if (n == 0) f = {Polynomial::Constant(1), Polynomial::Constant(1)};
      end = Ending::Power;
      factor_end_ = pos_;
    }
    return f;
  }

  RationalFunction Primary(Ending& end) {
    SkipBlanks();
    if (pos_ >= text_.size()) Fail("manca un numero, S o \"(\" alla fine", pos_);
    const char c = text_[pos_];
    factor_start_ = pos_;
    if (c == 'S' || c == 's') {
      ++pos_;
      end = Ending::Variable;
      factor_end_ = pos_;
      return {Polynomial::S(), Polynomial::Constant(1)};
    }
    if (c == '(') {
      const std::size_t open = pos_;
      ++pos_;
      Nest();
      SkipBlanks();
      if (Peek(')')) Fail("parentesi vuote", pos_);
      RationalFunction f = Expression();
      --depth_;
      if (!Peek(')')) {
        if (pos_ >= text_.size()) Fail("manca la \")\" che chiude la \"(\" della colonna " +
                                           std::to_string(Column(open)),
                                       pos_);
        FailUnexpected("atteso \")\"");
      }
      ++pos_;
      end = Ending::Group;
      factor_start_ = open;
      factor_end_ = pos_;
      return f;
    }
    if (IsDigit(c) || c == '.') {
      RationalFunction f{Polynomial::Constant(Number()), Polynomial::Constant(1)};
      end = Ending::Number;
      factor_end_ = pos_;
      return f;
    }
    if (c == ')') Fail("manca un numero, S o \"(\" prima di \")\"", pos_);
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
      Fail("manca un numero, S o \"(\" prima di \"" + std::string(1, c) + "\"", pos_);
    }
    if (c == ',') Fail("la virgola non \u00e8 ammessa: i decimali si scrivono con il punto", pos_);
    Fail("carattere non ammesso", pos_);
  }

  // digits [. digits] [E exponent], as the entry takes a Real: the exact
  // rational it writes.
  Rational Number() {
    // The point is dropped from the digits and made good in the power of ten. "1.25E1" gives
    // mantissa 125, decimals 2 and exponent 1, so power is -1 and the value 125/10, exactly 25/2.
    Integer mantissa = 0;
    int decimals = 0;
    bool point = false;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (IsDigit(c)) {
        // As many digits as the text holds: bounded by its length.
        mantissa = mantissa * 10 + (c - '0');
        if (point) ++decimals;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    int exponent = 0;
    if (pos_ < text_.size() && (text_[pos_] == 'E' || text_[pos_] == 'e')) {
      const std::size_t e = pos_++;
      exponent = pos_ < text_.size() && text_[pos_] == '$' ? HexExponent(e) : DecimalExponent(e);
    }
    if (pos_ < text_.size() && text_[pos_] == '.') Fail("numero con due punti", pos_);
    const int power = exponent - decimals;
    Rational value(mantissa);
    // pow takes an unsigned exponent, so the sign of power decides between multiplying and
    // dividing. Both are exact, with no rounding through a double.
    const Integer ten_power = boost::multiprecision::pow(Integer(10), static_cast<unsigned>(power < 0 ? -power : power));
    if (power >= 0) {
      value *= ten_power;
    } else {
      value /= ten_power;
    }
    return value;
  }

  // The exponent after the "E" at e, as the entry reads an integer: an
  // optional sign and decimal digits, -63 ... 63.
  int DecimalExponent(std::size_t e) {
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative = text_[pos_] == '-';
      ++pos_;
    }
    const std::size_t first = pos_;
    long value = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      // Capped at 1000, well above the limit of 63, so a long run of digits can't overflow and is
      // still refused; leading zeros do no harm.
      value = std::min(value * 10 + (text_[pos_] - '0'), 1000L);
      ++pos_;
    }
    if (pos_ == first) Fail("mancano le cifre dell'esponente del numero", pos_ > e + 1 ? pos_ : e + 1);
    if (value > 63) FailAt("esponente del numero fuori dai limiti (da -63 a 63)", first);
    return static_cast<int>(negative ? -value : value);
  }

  // Or "$" and hexadecimal digits, no sign: a 16-bit pattern ($FFFF is -1),
  // then -63 ... 63 too.
  int HexExponent(std::size_t e) {
    // Steps over the "$", on which the cursor stands at entry.
    const std::size_t first = ++pos_;
    long pattern = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      const char c = text_[pos_];
      // Setting bit 0x20 turns an upper-case letter into lower case, so "F" and "f" both give 15.
      // The cap 0x10000 is one above the largest 16-bit pattern, and once reached it holds
      // whatever digits follow.
      pattern = std::min(pattern * 16 + (IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10), 0x10000L);
      ++pos_;
    }
    if (pos_ == first) Fail("mancano le cifre dell'esponente del numero", pos_ > e + 1 ? pos_ : e + 1);
    // The upper half of the patterns is negative: $FFC1 is 65473 - 65536 = -63, the lowest
    // accepted. The capped 0x10000 is left as it is and fails the range test.
    const long value = pattern >= 0x8000 && pattern <= 0xFFFF ? pattern - 0x10000 : pattern;
    if (value > 63 || value < -63) FailAt("esponente del numero fuori dai limiti (da -63 a 63)", first);
    return static_cast<int>(value);
  }

  std::string_view typed_;
  std::string_view text_;
  const PlainText& plain_;
  bool bind_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  // The plain bytes of the last factor read: from its first, and past its
  // last (before any blank after it).
  std::size_t factor_start_ = 0;
  std::size_t factor_end_ = 0;
  std::vector<Run> runs_;
};

}  // namespace

// Columns start at 1. UTF-8 continuation bytes (binary 10xxxxxx) are not counted, so an accented
// letter of two bytes takes one column. An offset past the end gives the column just after the
// last character.
std::size_t CharacterColumn(std::string_view text, std::size_t offset) {
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  }
  // A continuation byte at offset belongs to the character before it.
  return column;
}

namespace {

bool Improper(const RationalFunction& f) {
  return !f.numerator.IsZero() && f.numerator.Degree() >= f.denominator.Degree();
}

// The typed text with each product right after "/" put in parentheses.
std::string WithRunsParenthesised(std::string_view typed, const PlainText& plain, const std::vector<Run>& runs) {
  std::vector<std::pair<std::size_t, char>> marks;
  for (const Run& run : runs) {
    marks.emplace_back(plain.from[run.first], '(');
    marks.emplace_back(plain.past[run.past - 1], ')');
  }
  std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  std::size_t done = 0;
  for (const auto& [at, mark] : marks) {
    text += typed.substr(done, at - done);
    text += mark;
    done = at;
  }
  return text + std::string(typed.substr(done));
}

}  // namespace

ParsedExpression ParseExpression(std::string_view text) {
  ParsedExpression result;
  if (text.size() > MaxExpressionLength) {
    result.error = ExpressionError{"espressione troppo lunga: al pi\u00f9 " + std::to_string(MaxExpressionLength) +
                                       " caratteri",
                                   0, false};
    return result;
  }
  const PlainText plain = MadePlain(text);
  try {
    result.value = Parser(text, plain, false).Whole();
  } catch (const Failure& failure) {
    result.error = failure.error;
    return result;
  }
  if (Improper(result.value)) {
    // Read again with each product right after "/" as the whole divisor:
    // when that gives a proper fraction, it is what the student meant.
    Parser bound(text, plain, true);
    try {
      const RationalFunction meant = bound.Whole();
      if (!bound.runs().empty() && !Improper(meant)) {
        result.hint = "forse " + WithRunsParenthesised(WithoutLineEnd(text), plain, bound.runs()) + "?";
      }
    } catch (const Failure&) {
    }
  }
  return result;
}

}  // namespace expansion
