#pragma once

#include <QByteArray>

#include <functional>

// Runs `work` in a child process forked from the test and gives back what it returned,
// for what must not touch the test process itself: dropping privileges, lowering a
// resource limit. The child runs nothing but `work` and ends. An empty result with
// `ok` false when the child did not end normally.
QByteArray RunInChild(const std::function<QByteArray()>& work, bool* ok = nullptr);

// In a child: a root process becomes the unprivileged user "nobody" (and its group)
// for good, so that it is refused what users are refused; any other process is so
// already. False when the change failed.
bool DropPrivileges();

// The user and group ids of "nobody".
unsigned NobodyUid();
unsigned NobodyGid();
