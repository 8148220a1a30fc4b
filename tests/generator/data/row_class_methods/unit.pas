unit Rows;
interface
type
  TFactory = class
  public
    class function Create(A: Integer): TFactory; static;
    class procedure Reset;
    class constructor Setup;
    class destructor Teardown;
    class property Count: Integer read FCount;
  end;
implementation
end.
