// Reads every row and every column of a query through the Firebird layer and writes them as
// text, the way isql-fb does with its output, so both do comparable work.
//   bench_fetch <database> <select> [repetitions]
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
    const int reps = argc > 3 ? std::atoi(argv[3]) : 1;
    try {
        fb::Connection conn(params);
        conn.open();
        double best = 1e300;
        long long rows = 0;
        long long bytes = 0;
        for (int r = 0; r < reps; ++r) {
            QElapsedTimer timer;
            timer.start();
            fb::Transaction tx(conn, fb::Isolation::ReadCommitted, fb::Access::ReadOnly);
            fb::Statement st(tx, sql);
            st.execute();
            rows = 0;
            bytes = 0;
            const int n = st.columnCount();
            while (st.next()) {
                for (int i = 0; i < n; ++i)
                    bytes += st.value(i).toString().size();
                ++rows;
            }
            tx.commit();
            best = std::min(best, timer.nsecsElapsed() / 1e9);
        }
        std::printf("rows=%lld chars=%lld seconds=%.4f\n", rows, bytes, best);
    } catch (const fb::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
