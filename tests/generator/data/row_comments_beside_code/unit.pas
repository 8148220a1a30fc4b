unit Rows;
{$M+} // a note after a directive
interface
type
  { a } TA = class(TObject) { b }
  public
    procedure Shown; (* not {here} *)
    property P: Integer read FP; {see GetDC()}
  end;
  TB = class
    procedure AlsoShown; // it's shown
  end;
procedure Routine(const S: string = '{'); // a brace in a string
implementation
end.
