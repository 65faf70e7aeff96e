/*
 * Unit tests, run with Qt Test, for the charge rules in charges and for two address builders in
 * controls. Each data-driven check is a pair of slots: the _data slot declares columns and named
 * rows, and the matching slot fetches one row at a time and compares the rule's result with the
 * expected column. Every pricing row prices the same fixture item from exam(), so the expected
 * price alone shows which rate a rule picked. The last two slots make direct assertions with no
 * data table.
 */
#include "src/charges/ChargeRules.h"
#include "src/controls/PatientParticulars.h"

#include <QtTest>

using namespace charges;

namespace {

// Builds the fixture exam with seven different rates, so each expected price maps back to exactly
// one rate field.
data::OtherRevenueInfo exam() {
    data::OtherRevenueInfo item;
    item.ResultCode = "MM01";
    item.RateA = 1500;
    item.RateB = 1600;
    item.RateC = 1700;
    item.RateD = 1800;
    item.RateE = 1900;
    // RateF is the only rate with a fraction, so rows that expect 2100.46 show that the
    // special-admission rule picked it.
    item.RateF = 2100.456;
    item.RateG = 1400;
    return item;
}

} // namespace

class tst_ChargeRules : public QObject {
    Q_OBJECT

private slots:
    // The entry column chooses the rule: "I" is inpatientPrice, "O" is outpatientPrice, and any
    // other value is receivablePrice. Columns a rule does not take are left empty.
    void pricesFollowEachEntrysRule_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("roomClass");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("admission");
        QTest::addColumn<double>("expected");

        QTest::newRow("inpatient A") << "I"
                                     << "A" << false << ""
                                     << "" << 1500.0;
        QTest::newRow("inpatient B") << "I"
                                     << "B" << false << ""
                                     << "" << 1600.0;
        QTest::newRow("inpatient C") << "I"
                                     << "C" << false << ""
                                     << "" << 1700.0;
        QTest::newRow("inpatient D") << "I"
                                     << "D" << false << ""
                                     << "" << 1800.0;
        QTest::newRow("inpatient E") << "I"
                                     << "E" << false << ""
                                     << "" << 1900.0;
        // Classes A through E select RateA through RateE. F has no class rate here, so the
        // expected price is 0 even though RateF exists.
        QTest::newRow("inpatient F selects no rate") << "I"
                                                     << "F" << false << ""
                                                     << "" << 0.0;
        QTest::newRow("inpatient without class") << "I"
                                                 << "" << false << ""
                                                 << "" << 0.0;
        // Class matching is case-sensitive: "b" matches no class and prices at 0 instead of
        // RateB's 1600.
        QTest::newRow("inpatient lower-case class") << "I"
                                                    << "b" << false << ""
                                                    << "" << 0.0;
        // With the special flag set, the price is RateF (2100.456) whatever the class, including
        // an empty one.
        QTest::newRow("special admission, class B") << "I"
                                                    << "B" << true << ""
                                                    << "" << 2100.46;
        QTest::newRow("special admission, no class") << "I"
                                                     << "" << true << ""
                                                     << "" << 2100.46;
        // The outpatient rule takes no class argument; this row expects RateA (1500) even though
        // its class is E.
        QTest::newRow("outpatient") << "O"
                                    << "E" << false << ""
                                    << "" << 1500.0;
        // For client VKT with a numeric admission number, the receivable follows the inpatient
        // class table: B gives RateB, 1600.
        QTest::newRow("receivable VKT admission B") << "R"
                                                    << "B" << false << "VKT"
                                                    << "100234" << 1600.0;
        // The admission number has spaces around it and still counts as numeric, so class F gives
        // 0, the same as for an inpatient.
        QTest::newRow("receivable VKT admission F") << "R"
                                                    << "F" << false << "VKT"
                                                    << " 100234 " << 0.0;
        // A client other than VKT is priced at RateA (1500), the outpatient rate, whatever its
        // class.
        QTest::newRow("receivable other client") << "R"
                                                 << "B" << false << "DEMO"
                                                 << "100234" << 1500.0;
        // "OP1002" is not numeric, so even for VKT the rule falls back to RateA (1500).
        QTest::newRow("receivable VKT outpatient id") << "R"
                                                      << "B" << false << "VKT"
                                                      << "OP1002" << 1500.0;
    }
    void pricesFollowEachEntrysRule() {
        QFETCH(QString, entry);
        QFETCH(QString, roomClass);
        QFETCH(bool, special);
        QFETCH(QString, client);
        QFETCH(QString, admission);
        QFETCH(double, expected);
        double price = 0;
        if (entry == "I")
            price = inpatientPrice(exam(), roomClass, special);
        else if (entry == "O")
            price = outpatientPrice(exam());
        else
            price = receivablePrice(exam(), client, admission, roomClass);
        // Both sides pass through money(), so the computed price and the expected column are
        // compared in the same form. This lets the expected 2100.46 stand against RateF's
        // 2100.456.
        QCOMPARE(money(price), money(expected));
    }

    // Quantity and price come in as strings, and the amount must come out as a string with exactly
    // two decimals.
    void amountsAreWrittenWithTwoDecimals_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("one") << "1"
                             << "1500.00"
                             << "1500.00";
        QTest::newRow("two") << "2"
                             << "617.50"
                             << "1235.00";
        // Only the leading number of the quantity counts: "2X" reads as 2, and 2 × 100.00 gives
        // 200.00.
        QTest::newRow("leading number only") << "2X"
                                             << "100.00"
                                             << "200.00";
        // An empty quantity, or one with no leading number (the "+" row), gives 0.00 rather than
        // an error.
        QTest::newRow("empty quantity") << ""
                                        << "100.00"
                                        << "0.00";
        // Worked number: 0.5 × 0.05 = 0.025, which rounds half up to 0.03.
        QTest::newRow("fraction rounds half up") << "0.5"
                                                 << "0.05"
                                                 << "0.03";
        QTest::newRow("no leading number") << "+"
                                           << "100.00"
                                           << "0.00";
    }
    void amountsAreWrittenWithTwoDecimals() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QCOMPARE(lineAmount(quantity, price), amount);
    }

    // The percent applies to the price alone. For example, 1500 × (1 + 10/100) = 1650.00 and 400 ×
    // 1.25 = 500.00.
    void markupAddsItsPercentToThePriceAlone_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("amount");
        QTest::newRow("10 on 1500") << "1500.00" << 10.0 << "1650.00";
        QTest::newRow("25 on 400") << "400.00" << 25.0 << "500.00";
        // An empty price gives 0.00 whatever the percent.
        QTest::newRow("fee line without price") << "" << 50.0 << "0.00";
    }
    void markupAddsItsPercentToThePriceAlone() {
        QFETCH(QString, price);
        QFETCH(double, percent);
        QFETCH(QString, amount);
        QCOMPARE(markedUpAmount(price, percent), amount);
    }

    // What a line must hold before its slip number is drawn: the reason, or "".
    void linesCheckedBeforeSaving_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("problem");
        QTest::newRow("plain") << "2"
                               << "3000.00"
                               << "";
        QTest::newRow("plus sign, point") << "+1.5"
                                          << "1500.00"
                                          << "";
        // A line may have no quantity as long as its amount is nonzero; only an empty quantity
        // with a zero amount is rejected.
        QTest::newRow("no quantity (paid item)") << ""
                                                 << "1500.00"
                                                 << "";
        // Thirteen characters pass because leading zeros do not count toward the 10-digit limit;
        // 1234567890 has exactly ten digits.
        QTest::newRow("ten digits with leading zeros") << "0001234567890"
                                                       << "1.00"
                                                       << "";
        QTest::newRow("no amount") << ""
                                   << "0.00"
                                   << "Enter the quantity for the exam MM01.";
        // The quantity must contain a digit: "." alone is rejected, exponent notation is rejected,
        // and a leading "+" with a decimal point is accepted.
        QTest::newRow("only a point") << "."
                                      << "1.00"
                                      << "The quantity of the exam MM01 (\".\") is not a number.";
        QTest::newRow("exponent") << "1e5"
                                  << "1.00"
                                  << "The quantity of the exam MM01 (\"1e5\") is not a number.";
        QTest::newRow("eleven digits")
            << "12345678901"
            << "1.00"
            << "The quantity of the exam MM01 is too large: it can have at most 10 digits "
               "before the decimal point.";
        // The amount has its own 10-digit limit. 99999999999 has eleven digits before the point,
        // so the amount is rejected even with a quantity of 1.
        QTest::newRow("amount beyond the column")
            << "1"
            << "99999999999.00"
            << "The amount of the exam MM01 is too large: it can have at most 10 digits before "
               "the decimal point.";
        // An amount of "nan" counts as zero rather than as not a number, so the line fails with
        // the missing-quantity message.
        QTest::newRow("amount nan counts 0") << "1"
                                             << "nan"
                                             << "Enter the quantity for the exam MM01.";
        // Unlike the quantity, the amount is not cut at its leading number: "15OO" ends in letters
        // and is rejected whole.
        QTest::newRow("amount with letters after it")
            << "1"
            << "15OO"
            << "The amount of the exam MM01 (\"15OO\") is not a number.";
    }
    void linesCheckedBeforeSaving() {
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, problem);
        // An empty optional means the line may be saved; the empty problem column stands for that
        // case.
        const std::optional<LineProblem> found = lineSaveProblem("MM01", quantity, amount);
        QCOMPARE(found ? found->message : QString(), problem);
    }

    // Empty parts are skipped and the remaining parts are joined with ", ". If every part is
    // empty, the result is an empty QString.
    void addressLines() {
        QCOMPARE(controls::admissionAddress({"12 RIZAL ST", "SAN ROQUE", "MARIKINA", "METRO MANILA"}),
                 QString("12 RIZAL ST, SAN ROQUE, MARIKINA, METRO MANILA"));
        QCOMPARE(controls::admissionAddress({"", "", "MARIKINA", "METRO MANILA"}),
                 QString("MARIKINA, METRO MANILA"));
        QCOMPARE(controls::outpatientAddress("", "SAN ROQUE", "", "METRO MANILA"),
                 QString("SAN ROQUE, METRO MANILA"));
        QCOMPARE(controls::outpatientAddress("", "", "", ""), QString());
    }

    // Surrounding spaces are allowed, but any letter or an empty string means the value is not an
    // admission number.
    void admissionNumbersAreNumeric() {
        QVERIFY(isAdmissionNumber("100234"));
        QVERIFY(isAdmissionNumber(" 100234 "));
        QVERIFY(!isAdmissionNumber("OP1002"));
        QVERIFY(!isAdmissionNumber("W12"));
        QVERIFY(!isAdmissionNumber(""));
    }
};

QTEST_GUILESS_MAIN(tst_ChargeRules)
#include "tst_chargerules.moc"
