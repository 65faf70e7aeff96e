#pragma once

#include "bench/scale/RequestParts.h"

namespace scale {

// The cashier's side of cash orders (BILLING.tbCashAssessment): each order
// is assessed under a number of its own, paid under an official receipt or
// not at all, and its items are marked used by the request saved under the
// receipt, and free again when that request is cancelled.
class CashierReceipts {
public:
    CashierReceipts(ScaleContext& context, ScaleRandom& random);

    // A receipt number for a paid order.
    ScaleText nextReceipt() { return ScaleText("OR") << 1'000'000 + ++m_lastReceipt; }

    // The assessment of ORDER, paid under RECEIPT (empty: not paid). For a
    // saved order, STATUSES are its exam lines' and FEESTATUS its fee line's
    // (the fee of READER); what is not saved has no fee line.
    void assess(const Order& order, const PayerRows& payer, const std::vector<qint16>& items,
                std::string_view receipt, const std::vector<char>& statuses = {}, qint32 reader = 0,
                char feeStatus = 'N');

private:
    ScaleContext& m_context;
    ScaleRandom& m_random;
    server::BulkTable& m_assessments;
    qint64 m_lastReceipt = 0;
};

} // namespace scale
