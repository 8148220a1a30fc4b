unit Rows;
interface
const
  MaxCount = 10;
  Names: array[0..1] of string = ('a;b', 'c');
  Origin: TPoint = (X: 0; Y: 0);
  Old = 1 deprecated 'use MaxCount';
resourcestring
  SNotFound = 'Not found';
type
  TLimits = class
  public const
    Limit = 5;
  end;
implementation
end.
