#pragma once
// The connections of one store, each used by one caller at a time. A caller
// takes an idle connection, or has a new one made while fewer than the limit
// are open, or waits for one to be given back; a connection that failed is
// dropped instead of given back. So a caller whose statement is slow holds
// its own connection only, never the callers beside it, and no lock is held
// while a statement runs or a connection is made. Any thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvb40 {

template <class Link>
class LinkPool {
 public:
  // Makes a new connection, or nullptr with `error`.
  using Make = std::function<std::unique_ptr<Link>(std::string& error)>;

  LinkPool(std::size_t limit, Make make) : limit_(limit), make_(std::move(make)) {}
  LinkPool(const LinkPool&) = delete;
  LinkPool& operator=(const LinkPool&) = delete;

  // One connection, given back to the pool when the lease goes, or dropped
  // after Drop().
  class Lease {
   public:
    Lease(LinkPool* pool, std::unique_ptr<Link> link, bool fresh)
        : pool_(pool), link_(std::move(link)), fresh_(fresh) {}
    Lease(Lease&& other) noexcept
        : pool_(std::exchange(other.pool_, nullptr)), link_(std::move(other.link_)), fresh_(other.fresh_) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (pool_ != nullptr) pool_->GiveBack(std::move(link_));
    }
    Link* operator->() const { return link_.get(); }
    Link& operator*() const { return *link_; }
    // Whether the connection was made for this lease rather than used before
    // (one used before may have been ended by the other side meanwhile).
    bool Fresh() const { return fresh_; }
    // The connection failed: it is closed instead of given back.
    void Drop() { link_.reset(); }

   private:
    LinkPool* pool_;
    std::unique_ptr<Link> link_;
    bool fresh_;
  };

  // A connection; nullopt with `error` when a new one could not be made, or
  // when all are in use and none was given back within `wait`.
  std::optional<Lease> Take(std::string& error, std::chrono::milliseconds wait) {
    {
      std::unique_lock lock(mutex_);
      const bool had = given_back_.wait_for(lock, wait, [this] { return !idle_.empty() || open_ < limit_; });
      if (!had) {
        error = "all of its " + std::to_string(limit_) + " connections stayed in use";
        return std::nullopt;
      }
      if (!idle_.empty()) {
        std::unique_ptr<Link> link = std::move(idle_.back());
        idle_.pop_back();
        return Lease(this, std::move(link), false);
      }
      ++open_;  // counted while it is made, so that the limit holds
    }
    std::unique_ptr<Link> link = make_(error);
    if (!link) {
      std::lock_guard lock(mutex_);
      --open_;
      given_back_.notify_one();
      return std::nullopt;
    }
    return Lease(this, std::move(link), true);
  }

  // A connection made elsewhere (the one a store was opened with), for the
  // callers to come.
  void Adopt(std::unique_ptr<Link> link) {
    std::lock_guard lock(mutex_);
    ++open_;
    idle_.push_back(std::move(link));
    given_back_.notify_one();
  }

  // Closes every idle connection: the next callers make new ones.
  void DropIdle() {
    std::vector<std::unique_ptr<Link>> dropped;
    {
      std::lock_guard lock(mutex_);
      open_ -= idle_.size();
      dropped.swap(idle_);
      given_back_.notify_all();
    }
  }

 private:
  // A dropped connection comes back empty: it was closed by its lease,
  // outside the lock.
  void GiveBack(std::unique_ptr<Link> link) {
    std::lock_guard lock(mutex_);
    if (link) {
      idle_.push_back(std::move(link));
    } else {
      --open_;
    }
    given_back_.notify_one();
  }

  const std::size_t limit_;
  const Make make_;
  std::mutex mutex_;
  std::condition_variable given_back_;
  std::vector<std::unique_ptr<Link>> idle_;  // guarded by mutex_
  std::size_t open_ = 0;                     // guarded by mutex_: idle, in use and being made
};

}  // namespace kvb40
