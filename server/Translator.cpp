/*
 * Calls checkCommandLength on the text first, then builds a fresh StatementParser from the text,
 * the dialect and the default database, and returns what its run() produces.
 */
#include "server/Translator.h"

#include "server/CommandParser.h"
#include "server/Error.h"
#include "server/StatementParser.h"

namespace server {

Translator::Translator(const Backend& dialect, QString defaultDatabase)
    : m_dialect(dialect)
    , m_defaultDatabase(std::move(defaultDatabase)) {}

Translation Translator::translate(const QString& text) const {
    checkCommandLength(text);
    return StatementParser(text, m_dialect, m_defaultDatabase).run();
}

} // namespace server
