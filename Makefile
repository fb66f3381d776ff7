# Front door: `make play` sets everything up and plays; `make test` sets everything up and runs the tests.
JOBS ?= $(shell nproc)

.PHONY: deps build play test test-asan bench debug clean

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/siegeline $(ARGS)

test: build
	ctest --preset release

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	./build/bench/siegeline_bench $(ARGS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

clean:
	rm -rf build build-debug build-asan
