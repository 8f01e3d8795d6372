"""Runs fed as a person types: each answer is written only once its prompt
has reached the pipe, so a prompt left in the output buffer while the
program waits to read makes the run time out."""

TIME_LIMIT = 20.0


def test_each_prompt_is_shown_before_the_program_waits(power):
    with power.session(TIME_LIMIT) as session:
        session.expect(b"n=")
        session.type(b"2\n")
        session.expect(b"n=m=")
        session.type(b"10\n")
        session.expect(b"n=m=1024")
        assert session.wait() == 0
        assert session.out == b"n=m=1024"


def test_after_an_unreadable_first_number_the_answer_comes_at_once(power):
    with power.session(TIME_LIMIT) as session:
        session.expect(b"n=")
        session.type(b"abc\n")  # standard input stays open: nothing more comes
        session.expect(b"n=m=Introduceti numere intregi pozitive")
        assert session.wait() == 0
        assert session.out == b"n=m=Introduceti numere intregi pozitive"
