// Input of tst_co_await_temporaries: the co_await of each line marked "flagged" builds a braced temporary.
QCoro::Task<void> sample(ApiClient* api, Store& store) {
    co_await api->get(path, {}, ApiAuth::none);  // flagged
    co_await store.read({.maxAge = 5});  // flagged
    const QJsonObject page = co_await api->get(path,  // flagged
                                               HttpQuery{{"page", "2"}});
    co_await lock.run([&]() -> QCoro::Task<int> { co_return 1; });
    co_await change(key, [&](QList<int>& items) { items.clear(); });
    co_await detail::SettleAwaiter<T>{settle.get()};
    const HttpQuery noQuery;
    co_await api->get(QStringLiteral("/a{b}"), noQuery);
    co_await api->get(path, noQuery, '{');
}
