#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

// What the harnesses of tests/fuzz share.
namespace fuzz {

// A property that must hold did not: the input is kept by libFuzzer as a finding.
[[noreturn]] inline void finding(const char* property, const QString& input,
                                 const QString& detail = {}) {
    std::fprintf(stderr, "\nPROPERTY VIOLATED: %s\ninput: %s\n%s\n", property,
                 qPrintable(input.left(2000)), qPrintable(detail.left(2000)));
    std::abort();
}

// The input as text, as it would arrive from a file or a window.
inline QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Qt once for the whole run, without its warnings flooding the fuzzer's output.
inline void startQt(int* argc, char*** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QCoreApplication app(*argc, *argv);
}

} // namespace fuzz
