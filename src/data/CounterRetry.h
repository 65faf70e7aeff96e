#pragma once

#include "server/Backoff.h"
#include "src/data/Connection.h"
#include "src/data/DbError.h"

#include <QString>

#include <chrono>

namespace data {

// How long a counter routine keeps drawing while other workstations draw at
// the same moment, before the user is told to try again.
inline constexpr std::chrono::milliseconds kCounterPatience{5000};

// Draws a number from a shared counter over CONNECTION: DRAW reads the
// counter and writes it back with an optimistic update (Recordset::update),
// and returns the number drawn. When another workstation changed the counter
// between the read and the write, the update finds no row
// (DbError::RowNotLocated) and DRAW runs again after a randomised pause,
// until kCounterPatience is used up; WHAT names the number in the error that
// ends it ("The charge slip number"). Every counter of the section draws
// through here.
//
// Each attempt runs in a transaction of its own. On the embedded server that
// transaction takes the write lock as it starts, so the counter cannot change
// between the read and the write there, and a workstation that keeps losing
// the race cannot starve; on PostgreSQL the optimistic update still finds the
// row changed when another workstation drew meanwhile. The transaction holds
// nothing but the read and the write, so it is committed also when the write
// found the row changed.
template <typename Draw>
auto drawFromCounter(Connection& connection, const QString& what, Draw&& draw) {
    server::Backoff backoff(kCounterPatience);
    for (;;) {
        {
            TransactionGuard attempt(connection);
            try {
                auto number = draw();
                attempt.commit();
                return number;
            } catch (const DbError& e) {
                if (e.number() != DbError::RowNotLocated)
                    throw;
            }
            attempt.commit();
        }
        if (!backoff.pause())
            throw DbError(what + " could not be drawn: the counter kept changing. Please try "
                                 "again.");
    }
}

} // namespace data
