#include "server/schema/Schema.h"

namespace server::schema {

// The hand-over of a request's films and result: when, to whom, by whom, and
// what was handed over. One row per request, written when it is recorded.
Migration migration0010FilmRelease() {
    return {
        10,
        "The release of each request's films and result",
        {
            R"(CREATE TABLE RADIOLOGY.tbMammoFilmRelease (
                RequestNum VARCHAR(20) NOT NULL PRIMARY KEY
                    REFERENCES RADIOLOGY.tbMammoMaster (RequestNum),
                SectionID VARCHAR(10) NOT NULL,
                FilmsReleased TIMESTAMP NOT NULL,
                ReleasedBy VARCHAR(20),
                FilmsReceivedBy VARCHAR(1000),
                FilmOnly CHAR(1) NOT NULL,
                ResultOnly CHAR(1) NOT NULL,
                FilmResult CHAR(1) NOT NULL,
                RecordedAt TIMESTAMP NOT NULL
            ))",
        },
    };
}

} // namespace server::schema
