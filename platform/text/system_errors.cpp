/*
 * Turns an errno value into the Italian words that end an error message. A switch gives the fixed
 * text of the known values, and a null pointer from it makes SystemErrorText build a text from the
 * number instead.
 */
#include "platform/text/system_errors.hpp"

#include <cerrno>

namespace platform {

namespace {

// The values a file, a terminal or a pipe can give the program; any other
// is named by its number.
const char* KnownText(int error) {
  // The cases use the errno names because the numbers differ between systems. Each text is a
  // string literal, so the returned pointer stays valid for the whole run.
  switch (error) {
    case EPERM: return "operazione non permessa";
    case ENOENT: return "file o cartella inesistente";
    case EINTR: return "chiamata di sistema interrotta";
    case EIO: return "errore di ingresso/uscita";
    case ENXIO: return "dispositivo o indirizzo inesistente";
    case EBADF: return "descrittore di file non valido";
    // EWOULDBLOCK has this same value on Linux, where a case of its own would not compile.
    case EAGAIN: return "risorsa temporaneamente non disponibile";
    case ENOMEM: return "memoria esaurita";
    case EACCES: return "permesso negato";
    case EBUSY: return "dispositivo o risorsa occupati";
    case EEXIST: return "il file esiste gi\u00e0";
    case ENODEV: return "dispositivo inesistente";
    case ENOTDIR: return "non \u00e8 una cartella";
    case EISDIR: return "\u00e8 una cartella";
    case EINVAL: return "argomento non valido";
    case ENFILE: return "troppi file aperti nel sistema";
    case EMFILE: return "troppi file aperti";
    case ENOTTY: return "non \u00e8 un terminale";
    case ETXTBSY: return "file eseguibile in uso";
    case EFBIG: return "file troppo grande";
    case ENOSPC: return "spazio esaurito sul dispositivo";
    case EROFS: return "file system in sola lettura";
    case EPIPE: return "pipe interrotta";
    case ENAMETOOLONG: return "nome di file troppo lungo";
    case ELOOP: return "troppi livelli di collegamenti simbolici";
    case EOVERFLOW: return "file troppo grande per essere letto";
    case EDQUOT: return "quota del disco superata";
    case ESTALE: return "file di rete non pi\u00f9 valido";
    case ETIMEDOUT: return "tempo scaduto";
    default: return nullptr;
  }
}

}  // namespace

std::string SystemErrorText(int error) {
  const char* text = KnownText(error);
  // The null test must come before the conversion to std::string, which may not be given a null
  // pointer. A value without a case, such as 9999, gives "errore 9999".
  return text != nullptr ? text : "errore " + std::to_string(error);
}

}  // namespace platform
