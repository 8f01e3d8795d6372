"""The model is the property tests' oracle, so what it allows is checked
where allowing too much would let a wrong answer through: the ends of the
doubles, where pow must overflow to infinity."""

import pytest

import model


@pytest.mark.parametrize("stdin, allowed", [
    pytest.param(b"2 1023", {b"n=m=8.98847e+307"}, id="ExactDouble"),
    pytest.param(b"2 1024", {b"n=m=inf"}, id="TwoToThe1024Overflows"),
    pytest.param(b"2 1050", {b"n=m=inf"}, id="BeyondTheDoublesOverflows"),
])
def test_the_model_allows_only_what_pow_may_give(stdin, allowed):
    assert model.answers(stdin) == allowed
