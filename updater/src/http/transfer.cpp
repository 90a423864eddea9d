#include "http/transfer.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <new>

#include "core/message_failure.hpp"
#include "http/header_map.hpp"

namespace vanto::http {
namespace {

constexpr std::string_view TIMED_OUT = "operation timed out";

// libcurl's receive buffer, the largest that libcurl 7.88 takes: one receive brings up to this
// much from the socket, which libcurl then hands over in pieces of at most 16 KiB.
constexpr long RECEIVE_BUFFER = 512 * 1024;
// With one receive's worth waiting in the spill, the transfer pauses until the spill is read:
// a read's full buffer sends no more than that through a second copy.
constexpr std::size_t SPILL_LIMIT = RECEIVE_BUFFER;

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The code of a status line "HTTP/1.1 200 OK"; 0 when it has none.
std::uint16_t parse_status_code(std::string_view line) {
  std::size_t space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  std::uint16_t code = 0;
  for (char c : line.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    code = static_cast<std::uint16_t>(code * 10 + (c - '0'));
  }
  return code;
}

// How long curl_multi_poll may wait: until the deadline, rounded up so that it never spins.
int wait_millis(Clock::time_point deadline) {
  if (deadline == Clock::time_point::max()) return INT_MAX;
  auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
}

IoErrorKind io_kind_of(CURLcode code, long os_errno) {
  switch (code) {
    case CURLE_PARTIAL_FILE:
      return IoErrorKind::UnexpectedEof;
    case CURLE_OPERATION_TIMEDOUT:
      return IoErrorKind::TimedOut;
    case CURLE_OUT_OF_MEMORY:
      return IoErrorKind::OutOfMemory;
    case CURLE_RECV_ERROR:
      return os_errno != 0 ? kind_of_errno(static_cast<int>(os_errno)) : IoErrorKind::Other;
    default:
      return IoErrorKind::Other;
  }
}

}  // namespace

Clock::time_point deadline_after(Duration timeout) {
  Clock::time_point now = Clock::now();
  auto room = std::chrono::floor<std::chrono::milliseconds>(Clock::time_point::max() - now);
  std::uint64_t ms = timeout.ceil_millis();
  if (ms >= static_cast<std::uint64_t>(room.count())) return Clock::time_point::max();
  return now + std::chrono::milliseconds(ms);
}

long connect_limit_millis(Clock::time_point deadline) {
  constexpr long NO_LIMIT = std::numeric_limits<long>::max();
  if (deadline == Clock::time_point::max()) return NO_LIMIT;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<long>(std::clamp<decltype(left)>(left, 1, NO_LIMIT));
}

Result<std::unique_ptr<Transfer>, HttpError> Transfer::start(CURL* easy, std::string url,
                                                             curl_slist* request_headers) {
  std::unique_ptr<Transfer> t(new Transfer);
  t->easy_ = easy;
  t->request_headers_ = request_headers;
  t->url_ = std::move(url);
  auto fail = [&t](std::string text) {
    return Err(HttpError::builder(t->url_, std::make_unique<MessageFailure>(std::move(text))));
  };
  if (t->easy_ == nullptr) return fail("failed to set up the request");
  CURLcode c = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (c == CURLE_OK) c = curl_easy_setopt(t->easy_, option, value);
  };
  Transfer* self = t.get();
  set(CURLOPT_URL, t->url_.c_str());
  set(CURLOPT_HTTPHEADER, t->request_headers_);
  set(CURLOPT_ERRORBUFFER, t->error_);
  // Fewer, larger receives; the pieces handed over stay at most 16 KiB.
  set(CURLOPT_BUFFERSIZE, RECEIVE_BUFFER);
  set(CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  set(CURLOPT_HEADERDATA, self);
  set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set(CURLOPT_WRITEDATA, self);
  set(CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
  set(CURLOPT_XFERINFODATA, self);
  if (c != CURLE_OK) return fail(curl_easy_strerror(c));
  t->multi_ = curl_multi_init();
  if (t->multi_ == nullptr) return fail("failed to set up the request");
  if (CURLMcode m = curl_multi_add_handle(t->multi_, t->easy_)) return fail(curl_multi_strerror(m));
  t->added_ = true;
  return t;
}

Transfer::~Transfer() {
  deadline_ = Clock::time_point::max();
  // Removing an unfinished transfer closes its connection: the rest of the body is dropped.
  if (added_) curl_multi_remove_handle(multi_, easy_);
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
  curl_slist_free_all(request_headers_);
}

Result<void, HttpError> Transfer::await_head(Clock::time_point deadline) {
  deadline_ = deadline;
  // Read when the connection is made, so setting it after the handle joined the multi counts.
  if (CURLcode c =
          curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, connect_limit_millis(deadline)))
    finish(c);
  Wait wait = drive([this] { return head_final_; });
  deadline_ = Clock::time_point::max();
  if (wait == Wait::Ready) return {};
  if (wait == Wait::Finished && result_ == CURLE_OK) {
    // Ended without a head of its own to judge: take what libcurl saw.
    head_final_ = true;
    if (status_ == 0) {
      long code = 0;
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
      status_ = static_cast<std::uint16_t>(code);
    }
    return {};
  }
  return Err(send_failure(wait == Wait::TimedOut));
}

Result<std::size_t, IoError> Transfer::read(std::span<char> buffer, Clock::time_point deadline) {
  if (buffer.empty()) return std::size_t{0};
  if (failure_) return Err(IoError::copy_of(*failure_));
  if (spill_pos_ < spill_.size()) {
    std::size_t n = std::min(buffer.size(), spill_.size() - spill_pos_);
    std::memcpy(buffer.data(), spill_.data() + spill_pos_, n);
    spill_pos_ += n;
    return n;
  }
  spill_.clear();
  spill_pos_ = 0;
  target_ = buffer;
  delivered_ = 0;
  deadline_ = deadline;
  if (paused_ && !done_) {
    // Hands over what libcurl held back for us, possibly right here through on_body.
    paused_ = false;
    if (CURLcode c = curl_easy_pause(easy_, CURLPAUSE_CONT)) finish(c);
  }
  Wait wait = drive([this] { return delivered_ > 0; });
  target_ = {};
  deadline_ = Clock::time_point::max();
  if (wait == Wait::Ready) return delivered_;
  if (wait == Wait::Finished && result_ == CURLE_OK) return std::size_t{0};
  IoError failure = wait == Wait::TimedOut ? IoError(IoErrorKind::TimedOut, std::string(TIMED_OUT))
                                           : body_failure();
  failure_ = IoError::copy_of(failure);
  return Err(std::move(failure));
}

template <class Ready>
Transfer::Wait Transfer::drive(Ready ready) {
  for (;;) {
    if (ready()) return Wait::Ready;
    if (done_) return timed_out_ ? Wait::TimedOut : Wait::Finished;
    int running = 0;
    // The progress callback aborts the transfer here once the deadline has passed.
    if (CURLMcode m = curl_multi_perform(multi_, &running)) {
      finish(m == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT,
             curl_multi_strerror(m));
      continue;
    }
    collect_messages();
    if (ready() || done_) continue;
    // In the states where libcurl does not call it back.
    if (Clock::now() >= deadline_) return Wait::TimedOut;
    if (CURLMcode m = curl_multi_poll(multi_, nullptr, 0, wait_millis(deadline_), nullptr)) {
      finish(m == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT,
             curl_multi_strerror(m));
    }
  }
}

void Transfer::collect_messages() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) finish(msg->data.result);
}

void Transfer::finish(CURLcode result, std::string_view text) {
  done_ = true;
  result_ = result;
  if (!text.empty() && error_[0] == '\0') {
    std::size_t n = std::min(text.size(), sizeof error_ - 1);
    std::memcpy(error_, text.data(), n);
    error_[n] = '\0';
  }
}

std::string Transfer::error_text() const {
  if (error_[0] != '\0') return error_;
  return curl_easy_strerror(result_);
}

HttpError Transfer::send_failure(bool timed_out) const {
  // libcurl's only limit is the connect phase's, which ends at the same deadline.
  if (timed_out || result_ == CURLE_OPERATION_TIMEDOUT)
    return HttpError::request(url_, std::make_unique<MessageFailure>(std::string(TIMED_OUT)));
  if (out_of_memory_)
    return HttpError::request(url_, std::make_unique<IoError>(IoErrorKind::OutOfMemory));
  long redirects = 0;
  curl_easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &redirects);
  auto cause = std::make_unique<MessageFailure>(error_text());
  bool refused_target =
      redirects > 0 && (result_ == CURLE_UNSUPPORTED_PROTOCOL || result_ == CURLE_URL_MALFORMAT);
  if (result_ == CURLE_TOO_MANY_REDIRECTS || refused_target)
    return HttpError::redirect(url_, std::move(cause));
  return HttpError::request(url_, std::move(cause));
}

IoError Transfer::body_failure() const {
  if (out_of_memory_) return IoError(IoErrorKind::OutOfMemory);
  long os_errno = 0;
  curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &os_errno);
  return IoError(io_kind_of(result_, os_errno), error_text());
}

std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  std::size_t n = size * count;
  try {
    static_cast<Transfer*>(self)->take_header_line(std::string_view(data, n));
  } catch (const std::bad_alloc&) {
    static_cast<Transfer*>(self)->out_of_memory_ = true;
    return 0;
  }
  return n;
}

void Transfer::take_header_line(std::string_view line) {
  // Lines after the final head are the trailers of a chunked body.
  if (head_final_) return;
  if (line.ends_with("\r\n")) {
    line.remove_suffix(2);
  } else if (line.ends_with('\n')) {
    line.remove_suffix(1);
  }
  if (at_status_line_) {
    // Each response of a redirect chain brings a head of its own; only the last one counts.
    fields_.clear();
    status_ = parse_status_code(line);
    at_status_line_ = false;
    return;
  }
  if (line.empty()) {
    at_status_line_ = true;
    head_final_ = head_is_final();
    return;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !fields_.empty()) {
    std::string& value = fields_.back().value;
    std::string_view more = trim_blanks(line);
    if (!value.empty() && !more.empty()) value += ' ';
    value += more;
    return;
  }
  std::size_t colon = line.find(':');
  std::string_view name = line.substr(0, colon);
  std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
  fields_.push_back({std::string(name), std::string(trim_blanks(value))});
}

bool Transfer::head_is_final() const {
  if (status_ >= 100 && status_ < 200) return false;
  if (status_ < 300 || status_ >= 400) return true;
  // libcurl follows every 3xx that names a location, or fails trying.
  return std::none_of(fields_.begin(), fields_.end(), [](const HeaderField& f) {
    return ascii_lowercase(f.name) == "location" && !f.value.empty();
  });
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self_ptr) {
  auto* self = static_cast<Transfer*>(self_ptr);
  std::size_t n = size * count;
  if (n == 0) return 0;
  // Bodies of followed redirects never reach here, so this is the final response's.
  self->head_final_ = true;
  const std::size_t room = self->target_.size() - self->delivered_;
  if (self->target_.empty() || (room == 0 && self->spill_.size() >= SPILL_LIMIT)) {
    // No read is waiting for it, or enough waits already: libcurl keeps the piece until the
    // next read resumes it.
    self->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // Straight into the reader's buffer; only what does not fit there waits in the spill, for
  // the next reads.
  const std::size_t now = std::min(n, room);
  std::memcpy(self->target_.data() + self->delivered_, data, now);
  self->delivered_ += now;
  if (now == n) return n;
  try {
    self->spill_.insert(self->spill_.end(), data + now, data + n);
  } catch (const std::bad_alloc&) {
    self->out_of_memory_ = true;
    return 0;
  }
  return n;
}

int Transfer::on_progress(void* self_ptr, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* self = static_cast<Transfer*>(self_ptr);
  if (Clock::now() < self->deadline_) return 0;
  self->timed_out_ = true;
  return 1;
}

}  // namespace vanto::http
