# Wrapper for the usual jobs. `make run` generates the help of the example units with the
# shipped settings and templates; `make test` builds and runs the whole test suite.
BUILD ?= build
JOBS ?= $(shell nproc)
OUT ?= out

.PHONY: all deps configure build run test bench format clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@$(BUILD)/bin/scrivet-gen -o $(OUT) examples
	@echo "Help documents written to $(OUT)/"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(OUT)
