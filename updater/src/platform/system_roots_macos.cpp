#include <CoreFoundation/CoreFoundation.h>
#include <Security/Security.h>

#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "platform/system_roots.hpp"

namespace vanto::platform {
namespace {

// Owns one CoreFoundation reference and releases it.
template <class Ref>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Ref ref) : ref_(ref) {}
  ~Owned() {
    if (ref_ != nullptr) CFRelease(ref_);
  }
  Owned(Owned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned& operator=(Owned&&) = delete;

  Ref get() const { return ref_; }
  // Where a Copy function puts its result; only on an empty value.
  Ref* out() { return &ref_; }

 private:
  Ref ref_ = nullptr;
};

enum class Verdict { Trusted, Denied, Undecided };

// Whether a usage constraint of trust settings speaks for this program's TLS connections: it
// names no policy or the SSL policy, and neither one application nor one host name.
bool speaks_for_tls(CFDictionaryRef constraint) {
  if (CFDictionaryContainsKey(constraint, kSecTrustSettingsApplication) ||
      CFDictionaryContainsKey(constraint, kSecTrustSettingsPolicyString))
    return false;
  const void* policy = CFDictionaryGetValue(constraint, kSecTrustSettingsPolicy);
  if (policy == nullptr) return true;
  if (CFGetTypeID(policy) != SecPolicyGetTypeID()) return false;
  Owned<CFDictionaryRef> properties(
      SecPolicyCopyProperties(static_cast<SecPolicyRef>(const_cast<void*>(policy))));
  if (properties.get() == nullptr) return false;
  const void* oid = CFDictionaryGetValue(properties.get(), kSecPolicyOid);
  return oid != nullptr && CFEqual(oid, kSecPolicyAppleSSL);
}

// What `certificate`'s trust settings in `domain` say about it as a root for TLS: the first
// constraint that speaks for TLS decides, as in the system's own evaluation. An empty list of
// constraints trusts it for every use; a certificate without settings is a root only in the
// system domain, where that is the default.
Verdict verdict_of(SecCertificateRef certificate, SecTrustSettingsDomain domain) {
  Owned<CFArrayRef> constraints;
  if (SecTrustSettingsCopyTrustSettings(certificate, domain, constraints.out()) != errSecSuccess ||
      constraints.get() == nullptr) {
    return domain == kSecTrustSettingsDomainSystem ? Verdict::Trusted : Verdict::Undecided;
  }
  const CFIndex count = CFArrayGetCount(constraints.get());
  if (count == 0) return Verdict::Trusted;
  for (CFIndex i = 0; i < count; ++i) {
    const void* item = CFArrayGetValueAtIndex(constraints.get(), i);
    if (item == nullptr || CFGetTypeID(item) != CFDictionaryGetTypeID()) continue;
    const auto constraint = static_cast<CFDictionaryRef>(item);
    if (!speaks_for_tls(constraint)) continue;
    // Without a result the constraint trusts the certificate as a root.
    SInt32 value = static_cast<SInt32>(kSecTrustSettingsResultTrustRoot);
    const void* number = CFDictionaryGetValue(constraint, kSecTrustSettingsResult);
    if (number != nullptr && CFGetTypeID(number) == CFNumberGetTypeID())
      CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt32Type, &value);
    const auto result = static_cast<SecTrustSettingsResult>(value);
    if (result == kSecTrustSettingsResultTrustRoot || result == kSecTrustSettingsResultTrustAsRoot)
      return Verdict::Trusted;
    if (result == kSecTrustSettingsResultDeny) return Verdict::Denied;
    return Verdict::Undecided;
  }
  return Verdict::Undecided;
}

// The certificate's DER bytes, which name it across domains.
std::string der_of(SecCertificateRef certificate) {
  Owned<CFDataRef> data(SecCertificateCopyData(certificate));
  if (data.get() == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                     static_cast<std::size_t>(CFDataGetLength(data.get())));
}

// Every certificate that the trust settings make a root for TLS. The user's settings come
// before the administrator's and those before the system's: the nearest domain that decides
// about a certificate has the last word, so a system root that the user distrusts is left out.
Owned<CFMutableArrayRef> trusted_roots() {
  Owned<CFMutableArrayRef> roots(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  if (roots.get() == nullptr) return roots;
  std::set<std::string> decided;
  for (SecTrustSettingsDomain domain :
       {kSecTrustSettingsDomainUser, kSecTrustSettingsDomainAdmin, kSecTrustSettingsDomainSystem}) {
    Owned<CFArrayRef> certificates;
    // A domain without trust settings has no certificates to give.
    if (SecTrustSettingsCopyCertificates(domain, certificates.out()) != errSecSuccess ||
        certificates.get() == nullptr)
      continue;
    for (CFIndex i = 0, n = CFArrayGetCount(certificates.get()); i < n; ++i) {
      const void* item = CFArrayGetValueAtIndex(certificates.get(), i);
      if (item == nullptr || CFGetTypeID(item) != SecCertificateGetTypeID()) continue;
      auto certificate = static_cast<SecCertificateRef>(const_cast<void*>(item));
      std::string der = der_of(certificate);
      if (der.empty() || decided.count(der) != 0) continue;
      const Verdict verdict = verdict_of(certificate, domain);
      if (verdict == Verdict::Undecided) continue;
      decided.insert(std::move(der));
      if (verdict == Verdict::Trusted) CFArrayAppendValue(roots.get(), certificate);
    }
  }
  return roots;
}

}  // namespace

// libcurl's TLS backends do not all read the macOS trust settings, but all of them take a PEM
// bundle in memory: the roots go to libcurl that way, for the server and for an HTTPS proxy.
CURLcode use_system_roots(CURL* easy) {
  Owned<CFMutableArrayRef> roots = trusted_roots();
  if (roots.get() == nullptr || CFArrayGetCount(roots.get()) == 0) return CURLE_SSL_CACERT_BADFILE;
  Owned<CFDataRef> pem;
  if (SecItemExport(roots.get(), kSecFormatPEMSequence, kSecItemPemArmour, nullptr, pem.out()) !=
          errSecSuccess ||
      pem.get() == nullptr)
    return CURLE_SSL_CACERT_BADFILE;

  // libcurl copies the bundle, so it outlives `pem`.
  curl_blob bundle{};
  bundle.data = const_cast<UInt8*>(CFDataGetBytePtr(pem.get()));
  bundle.len = static_cast<std::size_t>(CFDataGetLength(pem.get()));
  bundle.flags = CURL_BLOB_COPY;
  if (CURLcode c = curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &bundle)) return c;
  return curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO_BLOB, &bundle);
}

}  // namespace vanto::platform
