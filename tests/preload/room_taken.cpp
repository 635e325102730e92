// Preloaded into the host program by the tests (LD_PRELOAD): standard error
// shows room that a write then does not find, as when another writer takes
// it between the two. A poll of descriptor 2 alone for room to write
// returns at once with POLLOUT, whatever room there is.
#include <poll.h>

#include "tests/preload/real_call.h"

extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout) {
    static const auto real = qzpreload::Real<int (*)(struct pollfd*, nfds_t, int)>("poll");
    if (count != 1 || fds[0].fd != 2 || !(fds[0].events & POLLOUT)) return real(fds, count, timeout);
    fds[0].revents = POLLOUT;
    return 1;
}
