#include "server/schema/Schema.h"

namespace server::schema {

namespace {

// 1 when the request REQUEST has a result revised since it was entered (a
// second version), else 0.
QString revisedResult(const QString& request) {
    return "CASE WHEN EXISTS (SELECT 1 FROM RADIOLOGY.tbMammoResultHistory h WHERE h.RequestNum "
           "= " +
           request + " AND h.Version > 1) THEN 1 ELSE 0 END";
}

} // namespace

// The request status board shows a result revised since it was entered in a
// colour of its own. Looking up each line's second version cost a month's
// board a probe per line into the versions' index; each request carries a
// flag instead, kept by a trigger on the versions, whoever writes them.
Migration migration0016RevisedResults() {
    return {
        16,
        "Requests flagged as having a revised result",
        {
            "ALTER TABLE RADIOLOGY.tbMammoMaster ADD COLUMN HasRevisedResult INTEGER NOT NULL "
            "DEFAULT 0",
        },
        {
            "UPDATE RADIOLOGY.tbMammoMaster SET HasRevisedResult = 1 - HasRevisedResult WHERE "
            "HasRevisedResult <> " +
                revisedResult("RADIOLOGY.tbMammoMaster.RequestNum"),
        },
        {
            {"tr_tbMammoResultHistory_FlagRequest",
             "RADIOLOGY.tbMammoResultHistory",
             {"RequestNum", "Version"},
             "UPDATE RADIOLOGY.tbMammoMaster SET HasRevisedResult = " +
                 revisedResult("{ROW}.RequestNum") + " WHERE RequestNum = {ROW}.RequestNum"},
        },
    };
}

} // namespace server::schema
