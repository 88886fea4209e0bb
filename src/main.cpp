// TALVERA-16: placeholder entry point until the start-up sequence lands.
#include <cstdio>

int main() {
  std::puts("TALVERA-16: el programa aun no esta completo.");
  return 0;
}
