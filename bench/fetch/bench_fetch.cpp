// Reads every row and every column of a query through the Firebird layer and writes them as
// text, the way isql-fb does with its output, so both do comparable work.
//   bench_fetch <database> <select> [repetitions] [output file]
#include "Cp1252.h"
#include "FbDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: bench_fetch <base> <select> [repeticoes]\n");
        return 2;
    }
    fb::ConnectionParams params;
    params.location = QString::fromLocal8Bit(argv[1]);
    const QString sql = QString::fromLocal8Bit(argv[2]);
    // A count of zero or less skips the loop, so the summary prints rows=0, chars=0 and seconds as
    // 1e300.
    const int reps = argc > 3 ? std::atoi(argv[3]) : 1;
    // Without a fourth argument, or if the file cannot be opened, the rows are only counted and
    // nothing is written.
    std::FILE *out = argc > 4 ? std::fopen(argv[4], "wb") : nullptr;
    try {
        fb::Connection conn(params);
        conn.open();
        double best = 1e300;
        long long rows = 0;
        long long bytes = 0;
        for (int r = 0; r < reps; ++r) {
            QElapsedTimer timer;
            timer.start();
            // The transaction and statement are made inside the timed span, so their setup counts
            // in each repetition's time.
            fb::Transaction tx(conn, fb::Isolation::ReadCommitted, fb::Access::ReadOnly);
            fb::Statement st(tx, sql);
            st.execute();
            // Reset every round, so the printed counts are those of the last repetition.
            rows = 0;
            bytes = 0;
            const int n = st.columnCount();
            QString line;
            while (st.next()) {
                line.clear();
                for (int i = 0; i < n; ++i) {
                    if (i)
                        line += QLatin1Char(' ');
                    line += st.value(i).toString();
                }
                line += QLatin1Char('\n');
                // Counts UTF-16 characters of the line, not the encoded bytes, hence "chars" in
                // the summary.
                bytes += line.size();
                // Only the first round writes, so the file holds one copy; that round's time
                // includes the encoding and writing.
                if (out && r == 0) {
                    const QByteArray b = cp1252::encode(line);
                    std::fwrite(b.constData(), 1, size_t(b.size()), out);
                }
                ++rows;
            }
            tx.commit();
            // The least time over all repetitions is what gets printed.
            best = std::min(best, timer.nsecsElapsed() / 1e9);
        }
        if (out)
            std::fclose(out);
        std::printf("rows=%lld chars=%lld seconds=%.4f\n", rows, bytes, best);
    } catch (const fb::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
