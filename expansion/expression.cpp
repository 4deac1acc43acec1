#include "expansion/expression.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

namespace expansion {

namespace {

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

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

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
  [[noreturn]] void Fail(const std::string& what, std::size_t at) const {
    Failure failure;
    failure.error.column = CharacterColumn(text_, at);
    failure.error.caret = true;
    failure.error.message = "errore di sintassi alla colonna " + std::to_string(failure.error.column) + ": " + what;
    throw failure;
  }

  [[noreturn]] void FailAt(const std::string& what, std::size_t at) const {
    Failure failure;
    failure.error.column = CharacterColumn(text_, at);
    failure.error.caret = true;
    failure.error.message = what + " (colonna " + std::to_string(failure.error.column) + ")";
    throw failure;
  }

  // A character where the grammar cannot go on: said of a character that
  // has no place anywhere, `otherwise` of one out of place.
  [[noreturn]] void FailUnexpected(const std::string& otherwise) const {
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

  bool Peek(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool StartsPrimary() {
    SkipBlanks();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    return IsDigit(c) || c == '.' || c == 'S' || c == 's' || c == '(';
  }

  // Every polynomial made along the way stays within the limits, so that
  // no input can take long or much memory.
  RationalFunction Checked(RationalFunction f, std::size_t at) const {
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
    if (a.denominator == b.denominator) return Checked(Reduced(a.numerator + nb, a.denominator), at);
    const Polynomial common = Gcd(a.denominator, b.denominator);
    const Polynomial a_factor = Divide(b.denominator, common).quotient;  // lcm = a.denominator * a_factor
    const Polynomial b_factor = Divide(a.denominator, common).quotient;
    const RationalFunction s = Checked({a.numerator * a_factor + nb * b_factor, a.denominator * a_factor}, at);
    return Checked(Reduced(s.numerator, s.denominator), at);
  }

  RationalFunction Product(const RationalFunction& a, const RationalFunction& b, std::size_t at) const {
    const RationalFunction p = Checked({a.numerator * b.numerator, a.denominator * b.denominator}, at);
    return Checked(Reduced(p.numerator, p.denominator), at);
  }

  RationalFunction Quotient(const RationalFunction& a, const RationalFunction& b, std::size_t at) const {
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
      f = Sum(f, Term(), subtract, at);
    }
  }

  RationalFunction Term() {
    bool last_was_number = false;
    RationalFunction f = Factor(last_was_number);
    for (;;) {
      SkipBlanks();
      const std::size_t at = pos_;
      if (Peek('*') || Peek('/')) {
        const bool divide = text_[pos_] == '/';
        ++pos_;
        SkipBlanks();
        if (pos_ == text_.size()) Fail("manca un fattore dopo \"" + std::string(1, text_[at]) + "\"", pos_);
        RationalFunction g = Factor(last_was_number);
        f = divide ? Quotient(f, g, at) : Product(f, g, at);
      } else if (StartsPrimary()) {
        const bool number = IsDigit(text_[pos_]) || text_[pos_] == '.';
        if (number && last_was_number) Fail("manca un operatore tra due numeri", pos_);
        f = Product(f, Factor(last_was_number), at);
      } else {
        return f;
      }
    }
  }

  RationalFunction Factor(bool& was_number) {
    SkipBlanks();
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      const bool negative = text_[pos_] == '-';
      ++pos_;
      Nest();
      RationalFunction f = Factor(was_number);
      --depth_;
      was_number = false;
      if (negative) f.numerator = -f.numerator;
      return f;
    }
    return Power(was_number);
  }

  void Nest() {
    if (++depth_ > MaxNesting) FailAt("troppi livelli annidati (al pi\u00f9 " + std::to_string(MaxNesting) + ")", pos_);
  }

  RationalFunction Power(bool& was_number) {
    RationalFunction f = Primary(was_number);
    while (Peek('^')) {
      const std::size_t at = pos_;
      ++pos_;
      SkipBlanks();
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      const bool whole = pos_ > start && (pos_ == text_.size() || (text_[pos_] != '.' && text_[pos_] != 'e' &&
                                                                    text_[pos_] != 'E'));
      if (!whole) {
        pos_ = start;
        FailAt("non \u00e8 un rapporto di polinomi in S: l'esponente dopo \"^\" deve essere un numero intero non "
               "negativo scritto con le sole cifre",
               start < text_.size() ? start : at);
      }
      // Digits are counted, never accumulated past the limit.
      std::size_t first = start;
      while (first + 1 < pos_ && text_[first] == '0') ++first;
      int n = 0;
      for (std::size_t i = first; i < pos_ && n <= MaxExponent; ++i) n = n * 10 + (text_[i] - '0');
      if (pos_ - first > 3 || n > MaxExponent) {
        FailAt("esponente troppo grande: al pi\u00f9 " + std::to_string(MaxExponent), start);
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
      was_number = false;
    }
    return f;
  }

  RationalFunction Primary(bool& was_number) {
    SkipBlanks();
    if (pos_ >= text_.size()) Fail("manca un numero, S o \"(\" alla fine", pos_);
    const char c = text_[pos_];
    was_number = false;
    if (c == 'S' || c == 's') {
      ++pos_;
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
                                           std::to_string(CharacterColumn(text_, open)),
                                       pos_);
        FailUnexpected("atteso \")\"");
      }
      ++pos_;
      return f;
    }
    if (IsDigit(c) || c == '.') {
      was_number = true;
      return {Polynomial::Constant(Number()), Polynomial::Constant(1)};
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
    const std::size_t first = ++pos_;
    long pattern = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      const char c = text_[pos_];
      pattern = std::min(pattern * 16 + (IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10), 0x10000L);
      ++pos_;
    }
    if (pos_ == first) Fail("mancano le cifre dell'esponente del numero", pos_ > e + 1 ? pos_ : e + 1);
    const long value = pattern >= 0x8000 && pattern <= 0xFFFF ? pattern - 0x10000 : pattern;
    if (value > 63 || value < -63) FailAt("esponente del numero fuori dai limiti (da -63 a 63)", first);
    return static_cast<int>(value);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

std::size_t CharacterColumn(std::string_view text, std::size_t offset) {
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  }
  // A continuation byte at offset belongs to the character before it.
  return column;
}

ParsedExpression ParseExpression(std::string_view text) {
  ParsedExpression result;
  if (text.size() > MaxExpressionLength) {
    result.error = ExpressionError{"espressione troppo lunga: al pi\u00f9 " + std::to_string(MaxExpressionLength) +
                                       " caratteri",
                                   0, false};
    return result;
  }
  try {
    result.value = Parser(text).Whole();
  } catch (const Failure& failure) {
    result.error = failure.error;
  }
  return result;
}

}  // namespace expansion
