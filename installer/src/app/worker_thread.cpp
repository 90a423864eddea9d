/*
 * Starts detached pthreads with a chosen stack size. The body travels through a heap allocation,
 * as pthread_create passes on just a raw pointer; spawn_detached owns it until the thread exists,
 * then run_body does. spawn_worker turns a refused start into the end of the process.
 */
#include "app/worker_thread.hpp"

#include <pthread.h>

#include <memory>

#include "exit/exit_process.hpp"

namespace installer {
namespace {

void* run_body(void* raw) {
  // Frees the body and its captures on this thread once the call returns.
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return nullptr;
}

// The attributes, destroyed however the start ends.
struct ThreadAttributes {
  pthread_attr_t attributes;
  int status = pthread_attr_init(&attributes);
  ~ThreadAttributes() {
    if (status == 0) pthread_attr_destroy(&attributes);
  }
};

}  // namespace

vanto::Result<void, vanto::IoError> spawn_detached(std::size_t stack_bytes,
                                                   std::function<void()> body) {
  ThreadAttributes attributes;
  // Pthread calls return their error code rather than setting errno, so the status itself is
  // converted.
  if (attributes.status != 0) return vanto::Err(vanto::IoError::from_errno(attributes.status));
  int status = pthread_attr_setstacksize(&attributes.attributes, stack_bytes);
  if (status == 0)
    status = pthread_attr_setdetachstate(&attributes.attributes, PTHREAD_CREATE_DETACHED);
  if (status != 0) return vanto::Err(vanto::IoError::from_errno(status));

  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  pthread_t thread;
  status = pthread_create(&thread, &attributes.attributes, run_body, owned.get());
  if (status != 0) return vanto::Err(vanto::IoError::from_errno(status));
  // The thread may have deleted the body already; release() gives up the pointer without touching
  // what it points to.
  owned.release();  // the thread owns it now
  return {};
}

void spawn_worker(std::size_t stack_bytes, std::function<void()> body) {
  auto started = spawn_detached(stack_bytes, std::move(body));
  if (!started) fatal_error("failed to spawn thread: " + started.error().message());
}

}  // namespace installer
