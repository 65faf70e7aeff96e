// Fuzzes the report engine's formula parser and evaluator. For every input:
//  - nothing crashes, leaks or misbehaves (the sanitizers watch);
//  - the text is refused with a ReportError, or read into an expression that
//    nests no deeper than the engine reads;
//  - that expression, with its references standing for a text, a number, a
//    date, a number written as text or nothing, gives a value or a ReportError.

#include "reportengine/Expression.h"
#include "reportengine/ReportError.h"
#include "server/InputLimits.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDate>

namespace {

class Fixed final : public reportengine::EvaluationContext {
public:
    explicit Fixed(QVariant value)
        : m_value(std::move(value)) {}
    QVariant value(const reportengine::Reference&) const override { return m_value; }

private:
    QVariant m_value;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    reportengine::Expression expression;
    try {
        expression = reportengine::Expression::parse(text);
    } catch (const reportengine::ReportError&) {
        return 0;
    }
    if (expression.depth() > server::limits::kMaxNesting)
        fuzz::finding("an expression nests deeper than the engine reads", text);
    for (const QVariant& value : {QVariant("x"), QVariant(12.5), QVariant(QDate(2024, 2, 29)),
                                  QVariant("1,234.50"), QVariant()}) {
        try {
            expression.evaluate(Fixed(value));
        } catch (const reportengine::ReportError&) {
        }
    }
    return 0;
}
