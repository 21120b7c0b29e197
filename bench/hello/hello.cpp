// The yardstick of the start-up benchmark: the least a C++ program does to start and end.
#include <iostream>

int main() {
  std::cout << "hello, world\n";
}
