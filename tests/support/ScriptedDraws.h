#pragma once
// A draw source for the wizard's tests: hands out queued numbers in order and, once the queue
// is empty, the lower of the two bounds. Every request is recorded with its bounds.
#include <QList>
#include <QPair>
#include <algorithm>
#include <functional>
#include <memory>

struct ScriptedDraws {
    struct State {
        QList<qint64> queue;
        QList<QPair<qint64, qint64>> asked;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    explicit ScriptedDraws(QList<qint64> queued = {}) { state->queue = std::move(queued); }

    std::function<qint64(qint64, qint64)> fn() const
    {
        auto s = state;
        return [s](qint64 a, qint64 b) {
            s->asked << qMakePair(a, b);
            return s->queue.isEmpty() ? std::min(a, b) : s->queue.takeFirst();
        };
    }
    operator std::function<qint64(qint64, qint64)>() const { return fn(); }
    const QList<QPair<qint64, qint64>>& asked() const { return state->asked; }
};
